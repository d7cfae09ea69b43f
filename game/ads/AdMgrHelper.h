#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Ref.h"
#include "game/ads/EADSDKType.h"

// The game's one entry to adverts. A caller asks for an advert of a kind (1 banner,
// 2 full-screen, 3 rewarded, 4 interstitial, 5 splash, 6 native); the policy applies the
// kind's switch and minimum interval, lets the first network key of the kind's order
// that the kind knows decide between showing that network's cached advert and asking the
// advert manager for a load, keeps the caller's one-shot callbacks, pays the reward of
// a completed rewarded advert and reports every advert step to analytics.
class AdMgrHelper {
public:
    using Callback = std::function<void()>;

    static bool hasInit;
    // Completions pay only while it is 0.
    static int AD_HANDLE;
    static Callback mSuccessCall;
    static Callback mdFailCall;
    static Callback mShowCall;
    static Callback mCloseCall;
    static Callback mSkipCall;
    static Callback mOnClick;
    // The interval clock counts whole seconds of the wall clock from this (1970-01-01).
    static std::int64_t start_timestamp;
    // When each kind's gate last passed; the clock at start-up until then.
    static std::int64_t timeFullStamp;
    static std::int64_t timeInterStamp;
    static std::int64_t timeBannerStamp;
    static std::int64_t timeNativeStamp;
    // The banner gate is armed (a MetaAd banner was closed), and its second condition.
    static bool closeBanner;
    static bool hadSwtichScene;

    // The game's advert call. When it shows nothing (the kind is off or unknown, its gate
    // refuses, no key is known, or only a load could be asked for), it runs failCall once
    // and keeps the callbacks of the request before it; otherwise its callbacks replace
    // the stored ones. True when an advert was shown or a load-and-show reached a bound
    // bridge.
    static bool ShowAD(int type, Callback successCall = {}, Callback failCall = {}, Callback showCall = {},
                       Callback closeCall = {}, Callback skipCall = {}, Callback onClick = {});
    static bool ShowADGeneral(int type);
    // The kind's interval gate; a passing gate stamps the clock.
    static bool Timewait(int type);

    // Adds the seven handlers to the advert manager's events once, after its own.
    static void Init();
    static void OnAdComplete(EADSDKType code, std::string_view msg);
    static void OnAdClose(EADSDKType code, std::string_view msg);
    static void OnAdClicked(EADSDKType code, std::string_view msg);
    static void OnAdShow(EADSDKType code, std::string_view msg);
    static void OnAdSkiped(EADSDKType code, std::string_view msg);
    static void OnAdLoadOk(EADSDKType code, std::string_view msg);
    static void OnAdLoadFail(EADSDKType code, std::string_view msg);

    static void HandleAdComplete(EADSDKType type);
    static void HandleAdFail(EADSDKType type);
    static void SwitchAdHandle(int handle) { AD_HANDLE = handle; }
    // Sends "ev_" + the kind's prefix + the code's member name + "_" + the action.
    static void DottingReport(EADSDKType type, std::string_view action);

    static bool IsRewardType(EADSDKType type);
    static bool IsBannerType(EADSDKType type);
    static bool IsFullScreenType(EADSDKType type);
    static bool IsInterType(EADSDKType type);
    static bool IsNative(EADSDKType type);
    static bool IsSplashType(EADSDKType type);

    // The interval clock now, in whole seconds.
    static std::int64_t Clock();
    // Back to the state of a process that never used the policy (the engine reset calls it).
    static void ResetStatics();

private:
    static void FirstUse();
    static bool BannerGate(std::int64_t clock);
    static bool ShowBanner();
    static bool ShowFullScreen();
    static bool ShowReward();
    static bool ShowInterstitial();
    static bool ShowSplash();
    static bool ShowNative();
    static bool ShowByOrder(int kind);
    static void NoteScene();

    // The rewarded code the policy last showed; its first completion pays.
    static EADSDKType m_ShownRewardCode;
    // A started load-and-show that has not been shown yet.
    static EADSDKType m_PendingLoadAndShow;
    static bool m_StampsSet;
    static zv::RefHandle m_SceneSeen;
};
