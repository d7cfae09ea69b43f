#pragma once
#include <memory>
#include <optional>

#include "android/CallLog.h"
#include "engine/android/HykbSdk.h"

namespace zv::sim {

// The simulated HYKB SDK: keeps the anti-addiction listener it was started with; a
// test trigger calls it, on the SDK's own thread when asked, as the real SDK does.
class HykbSdkSim : public HykbSdk {
public:
    explicit HykbSdkSim(CallLog& log) : m_Log(log) {}

    void StartFcm(std::string_view gameId, HykbOrientation orientation,
                  std::shared_ptr<HykbFcmListener> listener) override;
    std::optional<HykbUser> CurrentUser() override;
    void Login() override;
    void SwitchAccount() override;
    void Logout() override;

    void SetCurrentUser(std::optional<HykbUser> user) { m_User = std::move(user); }
    bool HasListener() const { return m_Listener != nullptr; }

    enum class On { MainThread, WorkerThread };
    // Fires the listener's OnFailed (false without a listener). On a worker thread it
    // returns once that thread is done.
    bool TriggerFailed(int code, const std::string& message, On thread = On::MainThread);
    bool TriggerSucceed(const HykbUser& user);

    static constexpr const char* CLASS_NAME = "HykbSdk";

private:
    CallLog& m_Log;
    std::shared_ptr<HykbFcmListener> m_Listener;
    std::optional<HykbUser> m_User;
};

} // namespace zv::sim
