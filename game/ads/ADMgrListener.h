#pragma once
#include <array>
#include <deque>
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "game/ads/EADSDKType.h"
#include "game/frame/SingletonComponent.h"

// Sits beside the advert manager: logs every advert event, runs a pending show retry
// once after a second of real time, and takes the adapters' reward requests into a queue
// that it drains at a fixed pace. It pays nothing: the policy pays on completion, so the
// queue must never be wired to pay, or a reward would be paid twice.
class ADMgrListener : public SingletonComponent<ADMgrListener> {
public:
    // How long a show retry waits, and how far apart queued reward requests leave, in
    // seconds of real time (both strictly more than).
    static constexpr float SHOW_RETRY_SECONDS = 1.0f;
    static constexpr float REWARD_SPACING_SECONDS = 0.7f;

    // The pending show retry, replacing any earlier one.
    static void Register(std::function<void(bool)> callback);
    // Drops the pending show retry.
    static void Clear();
    static bool HasPendingShow() { return static_cast<bool>(m_ShowADCallback); }
    // A watched advert was closed: its code joins the queue (nothing without a listener).
    static void RequestReward(EADSDKType adSdkType);

    const std::deque<EADSDKType>& RequestQueue() const { return _requestQueue; }

    void OnADShow(EADSDKType code, std::string_view msg);
    void OnADClose(EADSDKType code, std::string_view msg);
    void OnADComplete(EADSDKType code, std::string_view msg);
    void OnADLoadFail(EADSDKType code, std::string_view msg);
    void OnADLoadOk(EADSDKType code, std::string_view msg);
    void OnADClicked(EADSDKType code, std::string_view msg);
    void OnADSkiped(EADSDKType code, std::string_view msg);

    unsigned Hooks() const override { return zv::HookUpdate; }

protected:
    void Start() override;
    void Update() override;
    void OnSingletonDestroy() override;

private:
    std::deque<EADSDKType> _requestQueue;
    float m_RewardTime = 0;
    float m_ShowADTime = 0;
    inline static std::function<void(bool)> m_ShowADCallback;
    std::array<zv::Subscription, 7> m_Subscriptions{};
    bool m_Subscribed = false;
};
