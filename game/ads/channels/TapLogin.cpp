/*
 * Start registers for the login message, then finds the bridge class and initialises it with the
 * activity and client id. LoginAccount needs that bridge and does nothing without it; the result
 * arrives as a message that hides the button.
 */
#include "game/ads/channels/TapLogin.h"

#include <exception>

#include "engine/android/AndroidInterop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void TapLogin::Start() {
    Owner().SetName(OBJECT_NAME);
    // Registered before initSDK, so a message sent during initialisation already has its receiver.
    m_Messages = zv::AndroidMessages::Register(
        OBJECT_NAME, {{"LoginSuccess", [this](std::string_view) { LoginSuccess(); }}});
    try {
        std::optional<zv::ActivityRef> activity = zv::AndroidInterop::CurrentActivity();
        if (!activity) return;
        std::shared_ptr<zv::JavaClass> tap = zv::AndroidInterop::FindClass(BRIDGE_CLASS);
        if (!tap) {
            zv::Log::ErrorF("{}:no bridge class {}", Owner().Name(), BRIDGE_CLASS);
            return;
        }
        m_Tap = tap;
        m_Tap->CallStatic("initSDK", {*activity, clientId});
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}:{}", Owner().Name(), e.what());
    }
}

void TapLogin::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    m_Messages.Drop();
}

void TapLogin::LoginAccount() {
    if (!m_Tap) return;
    try {
        m_Tap->CallStatic("taptapLoginOnly");
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{}:{}", Owner().Name(), e.what());
    }
}

void TapLogin::LoginSuccess() {
    if (zv::GameObject* button = login.Get()) button->SetActive(false);
}
