/*
 * Awake keeps the object across scenes and binds the bridge; Update then polls the key and passes
 * it on to ExitGame. Exceptions from the bridge are logged, so they interrupt neither Awake nor
 * the frame loop.
 */
#include "game/ads/channels/XiaomiLogin.h"

#include <exception>

#include "engine/android/AndroidInterop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

void XiaomiLogin::Awake() {
    zv::DontDestroyOnLoad(&Owner());
    Owner().SetName(OBJECT_NAME);
    XiaoMiLogin();
}

void XiaomiLogin::XiaoMiLogin() {
    try {
        std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        // Having no activity is passed over silently, while a missing class is logged. Either way
        // m_Plugin keeps its value, null on the first try, and ExitGame then does nothing.
        if (!activity) return;
        std::shared_ptr<zv::JavaClass> plugin = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
        if (!plugin) {
            zv::Log::ErrorF("{}:no bridge class {}", Owner().Name(), BRIDGE_CLASS);
            return;
        }
        m_Plugin = plugin;
        m_Plugin->CallStatic("Init", {*activity});
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}:{}", Owner().Name(), e.what());
    }
}

void XiaomiLogin::Update() {
    // Held, not pressed: the channel asks again in every frame the key stays down.
    if (zv::Input::GetKey(zv::Key::Escape)) ExitGame();
}

void XiaomiLogin::ExitGame() {
    if (!m_Plugin) return;
    try {
        m_Plugin->CallStatic("setExitClickListener");
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}:{}", Owner().Name(), e.what());
    }
}
