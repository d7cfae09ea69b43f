#pragma once
#include <memory>
#include <string_view>

#include "engine/android/AndroidMessages.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zv {
class GameObject;
class JavaClass;
} // namespace zv

// The Huawei channel's account: binds the channel's account bridge once for the whole
// process and moves start-up on to the configuration scene after the player has signed in.
class HuaWeiAccount : public zv::Component {
public:
    static constexpr const char* OBJECT_NAME = "HuaWeiAccount";
    static constexpr const char* BRIDGE_CLASS = "com.wenlo.hwaccount.HWAccount";
    // The scene that loads the client configuration.
    static constexpr int CONFIG_SCENE_INDEX = 1;

    // The login button, set in the scene data.
    zv::Ref<zv::GameObject> login;

    // A silent sign-in; the button hides meanwhile.
    void Login();

    // The bridge's messages.
    // Hides the button and, the first time in the process, goes on to the configuration
    // scene behind the curtain; a later sign-in only hides the button.
    void LoginSuccess();
    // "2012" and "8" let the player try again; other codes change nothing.
    void LoginFail(std::string_view message);
    void QuitGame();
    void PlayerIsNotAdult() {}
    void InitSuccess() {}
    void DischargeRate() {}

    // Whether this process has already moved on to the configuration scene.
    static bool ConfigSceneRequested();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetLoginShown(bool shown);

    std::shared_ptr<zv::JavaClass> m_HuaweiAccount;
    zv::AndroidMessages::Receiver m_Messages;
};
