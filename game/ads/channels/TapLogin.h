#pragma once
#include <memory>
#include <string>

#include "engine/android/AndroidMessages.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace zv {
class GameObject;
class JavaClass;
} // namespace zv

// The TapTap channel's login: starts the channel's account bridge when the start-up
// scene starts and hides the login button once the bridge reports a login. It lives
// with its scene.
class TapLogin : public zv::Component {
public:
    static constexpr const char* OBJECT_NAME = "TapLogin";
    static constexpr const char* BRIDGE_CLASS = "com.wenlo.taptapaccount.TapAccount";
    // The build's client id at the channel comes from its settings; this stands in until
    // a channel build sets it. Never logged.
    static constexpr const char* DEFAULT_CLIENT_ID = "test-client-id";

    std::string clientId = DEFAULT_CLIENT_ID;
    // The login button, set in the scene data.
    zv::Ref<zv::GameObject> login;

    // Asks the bridge for a TapTap login.
    void LoginAccount();
    // The bridge's message: the player is logged in.
    void LoginSuccess();

    bool HasBridge() const { return m_Tap != nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<zv::JavaClass> m_Tap;
    zv::AndroidMessages::Receiver m_Messages;
};
