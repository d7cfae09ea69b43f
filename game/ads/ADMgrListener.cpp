/*
 * Writes the manager's seven events to the log and keeps two clocks that Update checks. One runs a
 * single pending callback, which ADMgr::ADShowBase uses to try a show again; the other takes
 * waiting reward requests off their queue one at a time. Start subscribes to ADMgr and
 * OnSingletonDestroy undoes it.
 */
#include "game/ads/ADMgrListener.h"

#include <utility>

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/ADMgr.h"

namespace {

// The callback is static and would otherwise outlive an engine reset.
const zv::EngineReset s_EngineReset{zv::ResetRank::Services, [] { ADMgrListener::Clear(); }};

// Both stamps and Update's comparison read this one clock, so their differences are real seconds.
float RealNow() {
    return static_cast<float>(zv::Time::RealtimeSinceStartup());
}

void LogEvent(std::string_view label, EADSDKType code, std::string_view msg) {
    zv::Log::InfoF("{}{} Msg:{}", label, EADSDKTypeToString(code), msg);
}

} // namespace

// Holds one callback: a new one replaces the one waiting and restarts the wait.
void ADMgrListener::Register(std::function<void(bool)> callback) {
    m_ShowADCallback = std::move(callback);
    if (ADMgrListener* listener = Instance()) listener->m_ShowADTime = RealNow();
}

void ADMgrListener::Clear() {
    m_ShowADCallback = nullptr;
}

void ADMgrListener::RequestReward(EADSDKType adSdkType) {
    ADMgrListener* listener = Instance();
    if (!listener) return;
    listener->_requestQueue.push_back(adSdkType);
    // Only a request that finds the queue empty starts the clock; later ones must not delay the
    // request at the front.
    if (listener->_requestQueue.size() == 1) listener->m_RewardTime = RealNow();
}

void ADMgrListener::Start() {
    ADMgr* mgr = ADMgr::Instance();
    if (!mgr) return;
    // The order matters: OnSingletonDestroy removes these by index, so a change here must be made
    // there too.
    m_Subscriptions = {
        mgr->OnADClicked.Add([this](EADSDKType c, std::string_view m) { OnADClicked(c, m); }),
        mgr->OnADClose.Add([this](EADSDKType c, std::string_view m) { OnADClose(c, m); }),
        mgr->OnADComplete.Add([this](EADSDKType c, std::string_view m) { OnADComplete(c, m); }),
        mgr->OnADLoadFail.Add([this](EADSDKType c, std::string_view m) { OnADLoadFail(c, m); }),
        mgr->OnADLoadOk.Add([this](EADSDKType c, std::string_view m) { OnADLoadOk(c, m); }),
        mgr->OnADShow.Add([this](EADSDKType c, std::string_view m) { OnADShow(c, m); }),
        mgr->OnADSkiped.Add([this](EADSDKType c, std::string_view m) { OnADSkiped(c, m); }),
    };
    m_Subscribed = true;
}

void ADMgrListener::OnSingletonDestroy() {
    ADMgr* mgr = ADMgr::Instance();
    // Without the manager there are no events left to unsubscribe from. With it, the handlers must
    // go, since they hold this.
    if (!m_Subscribed || !mgr) return;
    mgr->OnADClicked.Remove(m_Subscriptions[0]);
    mgr->OnADClose.Remove(m_Subscriptions[1]);
    mgr->OnADComplete.Remove(m_Subscriptions[2]);
    mgr->OnADLoadFail.Remove(m_Subscriptions[3]);
    mgr->OnADLoadOk.Remove(m_Subscriptions[4]);
    mgr->OnADShow.Remove(m_Subscriptions[5]);
    mgr->OnADSkiped.Remove(m_Subscriptions[6]);
    m_Subscribed = false;
}

void ADMgrListener::Update() {
    const float now = RealNow();
    if (m_ShowADCallback && now - m_ShowADTime > SHOW_RETRY_SECONDS) {
        // Taken out before it runs: a retry that registers another keeps the new one.
        std::function<void(bool)> retry = std::move(m_ShowADCallback);
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        // Running the local copy also lets ShowPass call Clear without destroying the callback in
        // progress.
        m_ShowADCallback = nullptr;
        retry(false);
    }
    if (!_requestQueue.empty() && now - m_RewardTime > REWARD_SPACING_SECONDS) {
        // At most one request leaves per Update, and the next waits a full spacing from now, so a
        // long frame does not empty the queue at once.
        _requestQueue.pop_front();
        m_RewardTime = now;
    }
}

void ADMgrListener::OnADShow(EADSDKType code, std::string_view msg) {
    LogEvent("OnADShow:", code, msg);
}
void ADMgrListener::OnADClose(EADSDKType code, std::string_view msg) {
    LogEvent("OnADClose:", code, msg);
}
void ADMgrListener::OnADComplete(EADSDKType code, std::string_view msg) {
    LogEvent("OnADComplete:", code, msg);
}
void ADMgrListener::OnADLoadFail(EADSDKType code, std::string_view msg) {
    LogEvent("OnADLoadFail:", code, msg);
}
void ADMgrListener::OnADLoadOk(EADSDKType code, std::string_view msg) {
    LogEvent("OnADLoadOk:", code, msg);
}
void ADMgrListener::OnADClicked(EADSDKType code, std::string_view msg) {
    LogEvent("OnADClicked:", code, msg);
}
void ADMgrListener::OnADSkiped(EADSDKType code, std::string_view msg) {
    LogEvent("OnADSkiped:", code, msg);
}
