/*
 * Simulates the HYKB SDK by recording each call in the shared log and keeping the listener from
 * StartFcm. Nothing is answered on its own: the listener hears something only when a Trigger
 * method is called, and those return false before StartFcm has supplied one.
 */
#include "android/HykbSdkSim.h"

#include <thread>

namespace zv::sim {

void HykbSdkSim::StartFcm(std::string_view gameId, HykbOrientation orientation,
                          std::shared_ptr<HykbFcmListener> listener) {
    m_Log.Add({CLASS_NAME,
               "StartFcm",
               {JValue(gameId), JValue(orientation == HykbOrientation::Landscape ? "landscape" : "portrait")},
               {},
               std::nullopt});
    // A second start replaces the earlier listener.
    m_Listener = std::move(listener);
}

std::optional<HykbUser> HykbSdkSim::CurrentUser() {
    m_Log.Add({CLASS_NAME, "CurrentUser", {}, m_User ? JValue(m_User->UserId) : JValue{}, std::nullopt});
    return m_User;
}
// Only recorded: the current user stays as SetCurrentUser left it, and the listener is not told.
void HykbSdkSim::Login() {
    m_Log.Add({CLASS_NAME, "Login", {}, {}, std::nullopt});
}
void HykbSdkSim::SwitchAccount() {
    m_Log.Add({CLASS_NAME, "SwitchAccount", {}, {}, std::nullopt});
}
void HykbSdkSim::Logout() {
    m_Log.Add({CLASS_NAME, "Logout", {}, {}, std::nullopt});
}

bool HykbSdkSim::TriggerFailed(int code, const std::string& message, On thread) {
    if (!m_Listener) return false;
    // A reference of its own keeps the listener alive through the callback, even if that calls
    // StartFcm and replaces m_Listener.
    std::shared_ptr<HykbFcmListener> listener = m_Listener;
    if (thread == On::MainThread) {
        listener->OnFailed(code, message);
        return true;
    }
    std::thread sdkThread([listener, code, message] { listener->OnFailed(code, message); });
    // The caller is blocked until the callback ends, so a listener that waits for the calling
    // thread would deadlock here.
    sdkThread.join();
    return true;
}

bool HykbSdkSim::TriggerSucceed(const HykbUser& user) {
    if (!m_Listener) return false;
    m_Listener->OnSucceed(user);
    return true;
}

} // namespace zv::sim
