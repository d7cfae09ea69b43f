/*
 * Awake makes the object persistent, registers its message handlers and then looks for the bridge
 * class. Login calls the bridge, whose answer returns as a message: LoginSuccess hides the button
 * and requests the configuration scene, LoginFail may show the button again. A flag shared by the
 * whole process keeps later successes from requesting the scene twice.
 */
#include "game/ads/channels/HuaWeiAccount.h"

#include <exception>

#include "engine/android/AndroidInterop.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "game/frame/startup/SceneMgr.h"

namespace {
bool s_ConfigSceneRequested = false;
const zv::EngineReset s_Reset{zv::ResetRank::Services, [] { s_ConfigSceneRequested = false; }};
} // namespace

bool HuaWeiAccount::ConfigSceneRequested() {
    return s_ConfigSceneRequested;
}

void HuaWeiAccount::Awake() {
    zv::DontDestroyOnLoad(&Owner());
    // The object takes the same name the messages are registered under; the two must stay equal.
    Owner().SetName(OBJECT_NAME);
    using Entry = zv::AndroidMessages::Method;
    m_Messages = zv::AndroidMessages::Register(
        OBJECT_NAME, {Entry{"LoginSuccess", [this](std::string_view) { LoginSuccess(); }},
                      Entry{"LoginFail", [this](std::string_view text) { LoginFail(text); }},
                      Entry{"QuitGame", [this](std::string_view) { QuitGame(); }},
                      Entry{"PlayerIsNotAdult", [this](std::string_view) { PlayerIsNotAdult(); }},
                      Entry{"InitSuccess", [this](std::string_view) { InitSuccess(); }},
                      Entry{"DischargeRate", [this](std::string_view) { DischargeRate(); }}});
    // The channel's sign-in is its own affair: a bridge that cannot be had leaves the
    // button as it is and says nothing.
    try {
        (void)zv::AndroidInterop::CurrentActivity();
        m_HuaweiAccount = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
    } catch (const std::exception&) {
        m_HuaweiAccount.reset();
    }
}

void HuaWeiAccount::OnDestroy() {
    m_Messages.Drop();
}

void HuaWeiAccount::SetLoginShown(bool shown) {
    if (zv::GameObject* button = login.Get()) button->SetActive(shown);
}

void HuaWeiAccount::Login() {
    if (m_HuaweiAccount) {
        try {
            m_HuaweiAccount->CallStatic("silentSignInByHwId");
        } catch (const std::exception&) {
        }
    }
    // Reached also without a bridge or after a throw; the button comes back through LoginFail.
    SetLoginShown(false);
}

void HuaWeiAccount::LoginSuccess() {
    SetLoginShown(false);
    if (s_ConfigSceneRequested) return;
    SceneMgr* scenes = SceneMgr::Instance();
    if (!scenes) {
        // The consent scene makes the switcher; without it start-up would stall here.
        zv::Log::Error("HuaWeiAccount: no scene switcher; loading the configuration scene directly");
        // Raised before the load, so a further success message finds the request already made.
        s_ConfigSceneRequested = true;
        zv::SceneManager::LoadScene(CONFIG_SCENE_INDEX);
        return;
    }
    // A switch already under way would refuse the request; the next sign-in may try again.
    if (scenes->IsSwitching()) return;
    scenes->LoadLevel(CONFIG_SCENE_INDEX);
    // Being in a switch now is the sign that the request was accepted. If it was not, the flag
    // stays false and the next success tries again.
    s_ConfigSceneRequested = scenes->IsSwitching();
}

void HuaWeiAccount::LoginFail(std::string_view message) {
    // The whole text must match: "2012" shows the button, "2012" or an empty message leaves it as
    // it is.
    if (message == "2012" || message == "8") SetLoginShown(true);
}

void HuaWeiAccount::QuitGame() {
    zv::Device::Quit();
}
