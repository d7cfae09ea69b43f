/*
 * Holds the names by which each simulated ad network is called and answers. Each function builds a
 * fresh AdBridgeTable, which AdNetworkSim takes over: it defines handlers for the method names and
 * sends the message names to the unit's object. Rows are filled by position in the order of
 * AdUnitTable's fields, and nearly all fields are texts, so two swapped names still compile. An
 * empty text keeps its place in the row and switches that method or message off.
 */
#include "android/AdTables.h"

#include <utility>

namespace zv::sim {

// The first three units answer their show call with true or false, the last three with nothing. No
// row names a show failure message, so a scripted show failure is seen only as false from the
// first three and not at all from the others.
AdBridgeTable CsjTable() {
    AdBridgeTable t{"com.wenlo.csjsdk.CSJAdBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    // Read by position: loadAd, showAd and hasCachedFinished are Load, Show and Cache, the empty
    // text is Close, 0 is PositionArg and ShowFromCache is Form. After the three messages for
    // loaded, load failed and shown, the next empty text is ShowFailed, followed by completed,
    // skipped, clicked and closed.
    u.push_back({"CSJRewardADMgr", "loadAd", "showAd", "hasCachedFinished", "", 0, AdForm::ShowFromCache,
                 "TTADLoadOk", "TTADLoadFail", "TTADVideoShow", "", "TTADVideoComplete", "TTADVideoSkip",
                 "TTADClicked", "TTADVideoClose"});
    // Full-screen and the new interstitial share the full-screen methods.
    u.push_back({"CSJFullscreenADMgr", "loadFullScreenAd", "showFullScreenAd", "hasFullScreenCachedFinished",
                 "", 0, AdForm::ShowFromCache, "TTFullADLoadOk", "TTFullADLoadFail", "TTFullADVideoShow", "",
                 "TTFullADVideoComplete", "TTFullADVideoSkip", "TTFullADVideoClicked", "TTFullADVideoClose"});
    // Load, Show and Cache must equal those of the row above for the two units to be told apart by
    // position id. Row order counts: the first id seen goes to the full-screen unit and the second
    // to this one, unless BindPosition tied them earlier. PositionArg is read from the first
    // sharing row only.
    u.push_back({"CSJNewInterstitialADMgr", "loadFullScreenAd", "showFullScreenAd",
                 "hasFullScreenCachedFinished", "", 0, AdForm::ShowFromCache, "TTNewInterADLoadOk",
                 "TTNewInterADLoadFail", "TTNewInterADVideoShow", "", "TTNewInterADVideoComplete",
                 "TTNewInterADVideoSkip", "TTNewInterADVideoClicked", "TTNewInterADVideoClose"});
    // The one row here with a close method; calling closeBanner leads to the presenter's Dismiss.
    // The empty skip message makes CanSkip false for its adverts.
    u.push_back({"CSJBannerADMgr", "loadBanner", "showBanner", "hasBannerCachedFinished", "closeBanner", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    // TTInteractionRenderSuccess stands in the completed place, so it goes out when the presenter
    // reports Completed, not when the advert appears.
    u.push_back({"CSJInterstitialADMgr", "loadInteraction", "showInteractionAd", "hasInteractionFinished", "",
                 0, AdForm::ShowWithoutResult, "TTInteractionLoadOk", "TTInteractionLoadFail",
                 "TTInteractionShowed", "", "TTInteractionRenderSuccess", "", "TTInteractionOnClicked",
                 "TTInteractionClosed"});
    // Message names equal the banner's, and only the target object keeps them apart. Method names
    // are compared exactly, so the capital S of ShowNativeAD matters.
    u.push_back({"CSJNativeADMgr", "loadNativeAd", "ShowNativeAD", "hasNativeCached", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    return t;
}

// No unit here answers its show call. A show without a cached advert therefore gives the game
// neither a result nor a message, and the cache method is the way to find out beforehand.
AdBridgeTable GdtTable() {
    AdBridgeTable t{"com.tarnel.gdtsdkbridge.GDTADBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    u.push_back({"GDTRewardADMgr", "loadRewardAd", "showRewardAd", "hasCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete",
                 "OnADSkip", "OnADClicked", "OnADClose"});
    // The interstitial and the full-screen kind share the interstitial methods.
    u.push_back({"GDTInterADMgr", "loadInter", "showInter", "hasInterCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    // Differs from the row above in the unit name alone. The position id given to loadInter thus
    // decides which object hears OnADLoadOk, and later showInter calls follow the last load.
    u.push_back({"GDTFullScreenADMgr", "loadInter", "showInter", "hasInterCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    // Shares its message names with the units above but none of its methods, so its loads need no
    // position id to find it.
    u.push_back({"GDTBannerADMgr", "loadBanner", "showBanner", "hasBannerCachedFinished", "closeBanner", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    return t;
}

AdBridgeTable KsTable() {
    // No separate load: the call of each kind loads its advert and shows it once it is there.
    AdBridgeTable t{"com.wenlo.kssdk.KSADBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    // The rows differ only in unit and load method. The empty Show means no show handler is
    // defined. hasCachedFinished is common to all three, and since the load uses its advert up at
    // once, it answers false after a load unless SetCached says otherwise.
    for (const auto& [unit, method] :
         {std::pair{"KSRewardADMgr", "LoadRewardAd"}, std::pair{"KSInterstitialADMgr", "LoadInterAd"},
          std::pair{"KSFullScreenADMgr", "LoadFullScreen"}})
        u.push_back({unit, method, "", "hasCachedFinished", "", 0, AdForm::LoadAndShow, "OnADLoadOk",
                     "OnADLoadFail", "OnADShow", "", "OnADComplete", "OnADSkip", "OnADClicked", "OnADClose"});
    return t;
}

// The units differ in form, so the same script shows differently: a load brings banners and native
// adverts on screen at once, while the video unit waits for ShowRewardAd. The banner's own show
// method finds nothing cached after such a load and then does nothing.
AdBridgeTable XiaomiTable() {
    AdBridgeTable t{"com.wenlo.xiaomiad.XiaoMiADBridge", {"Init"}, {}};
    auto& u = t.Units;
    // Banners and native adverts come on screen from their load; the game asks nothing more.
    u.push_back({"XMBannerADMgr", "LoadBannerAd", "ShowBannerAd", "", "", 0, AdForm::LoadAndShow,
                 "BannerLoadOk", "BannerLoadError", "BannerShow", "BannerShowFail", "OnADComplete",
                 "OnADSkip", "BannerClick", "BannerClose"});
    u.push_back({"XMInterstitialADMgr", "LoadInter", "", "", "", 0, AdForm::ShowFromCache, "InterLoadOk",
                 "InterLoadError", "InterShow", "InterShowFail", "InterVideoComplete", "InterSkipped",
                 "InterClicked", "InterClosed"});
    // Show failures are told by RewardAdShowFail, as the show call itself answers nothing.
    // RewardAdReward is the completed message and so is sent for a Completed report only.
    u.push_back({"XMVideoADMgr", "LoadReward", "ShowRewardAd", "hasVideoCache", "", 0,
                 AdForm::ShowWithoutResult, "RewardAdLoadOk", "RewardAdLoadError", "RewardAdShow",
                 "RewardAdShowFail", "RewardAdReward", "RewardAdSkipped", "RewardAdClick", "RewardAdClosed"});
    // With no completed, skipped or closed name, those reports are dropped and only a click is
    // passed on. A scripted show failure sends LoadOk first and then ADError, both after the
    // load's latency.
    u.push_back({"XMNativeADMgr", "LoadNativeAd", "", "", "", 0, AdForm::LoadAndShow, "LoadOk", "LoadError",
                 "AdShow", "ADError", "", "", "AdClick", ""});
    return t;
}

// No unit names a show failure and no show call answers, so a scripted show failure passes without
// a sign; the advert is used up all the same.
AdBridgeTable HuaweiTable() {
    // Only the rewarded unit tells of its show, click and completion.
    AdBridgeTable t{"com.wenlo.hwad.HuaweiADBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    u.push_back({"HuaweiBannerADMgr", "loadBanner", "showBanner", "hasBannerCache", "", 0,
                 AdForm::ShowWithoutResult, "LoadOk", "LoadFail", "", "", "", "", "", "OnClose"});
    u.push_back({"HuaweiInterstitialADMgr", "loadInterAd", "showInter", "hasInterstitialCache", "", 0,
                 AdForm::ShowWithoutResult, "LoadOk", "LoadFail", "", "", "", "", "", "OnClose"});
    // No skip message here either, so the presenter is told that the advert cannot be skipped.
    u.push_back({"HuaweiRewardADMgr", "loadRewardAd", "showReward", "hasVideoCache", "", 0,
                 AdForm::ShowWithoutResult, "LoadOk", "LoadFail", "OnShow", "", "OnComplete", "", "OnClick",
                 "OnClose"});
    u.push_back({"HuaweiSplashADMgr", "loadSplashAd", "showSplash", "hasSplashCache", "", 0,
                 AdForm::ShowWithoutResult, "LoadOk", "LoadFail", "", "", "", "", "", "OnClose"});
    return t;
}

// Both units answer their show call, and false is the only sign of a failed show because the
// ShowFailed places are empty. Their method names differ, so position ids play no part in choosing
// the unit.
AdBridgeTable LgTable() {
    // Both units send the same message names, each to its own object; a skip pays as a completion.
    AdBridgeTable t{"com.pellcrest.lgsdkbridge.LGSdkBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    u.push_back({"LGRewardADMgr", "loadVideoAd", "showVideoAd", "hasVideoCachedFinished", "", 0,
                 AdForm::ShowFromCache, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete",
                 "OnADSkiped", "OnADClicked", "OnADClose"});
    u.push_back({"LGFullscreenADMgr", "loadFullScreenAd", "showFullScreenAd", "hasFullScreenCachedFinished",
                 "", 0, AdForm::ShowFromCache, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete",
                 "OnADSkiped", "OnADClicked", "OnADClose"});
    return t;
}

// The interstitial and banner rows leave Loaded empty: a successful load sends nothing, and the
// game learns of it by asking the cache method once the latency has passed.
AdBridgeTable MetaAdTable() {
    AdBridgeTable t{"com.wenlo.metaad.MetaAdBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    u.push_back({"MetaAdVideoADMgr", "adLoadVideoAd", "adShowVideoAd", "hasVideoAdCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "MetaAdVideoAdLoaded", "MetaAdVideoAdFailed", "MetaAdVideoAdShow",
                 "", "MetaAdVideoAdComplete", "MetaAdVideoAdSkiped", "MetaAdVideoAdClick",
                 "MetaAdVideoAdClosed"});
    // The full-screen unit's completion has the rewarded unit's message name; it goes to
    // its own object all the same.
    u.push_back({"MetaAdFullscreenMgr", "adLoadFullAd", "adShowFullAd", "hasFullAdCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "MetaAdFullAdLoaded", "MetaAdFullAdFailed", "MetaAdFullAdShow",
                 "", "MetaAdVideoAdComplete", "MetaAdFullAdSkip", "MetaAdFullAdClick", "MetaAdFullAdClosed"});
    // Interstitials and banners tell of a failure, of the load or the show, by one message.
    u.push_back({"MetaAdInterstitialADMgr", "adLoadInterAd", "adShowInterAd", "hasInterAdCachedFinished", "",
                 0, AdForm::ShowWithoutResult, "", "MetaAdInterAdShowFail", "MetaAdInterAdShow",
                 "MetaAdInterAdShowFail", "", "", "MetaAdInterAdClick", "MetaAdInterAdClosed"});
    // The same name fills LoadFailed and ShowFailed, so the receiver can tell the two cases apart
    // only by the text or by what it asked for last.
    u.push_back({"MetaAdBannerADMgr", "adLoadBannerAd", "adShowBannerAd", "hasBannerAdCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "", "MetaAdBannerAdShowFail", "MetaAdBannerAdShow",
                 "MetaAdBannerAdShowFail", "", "", "MetaAdBannerAdClick", "MetaAdBannerAdClosed"});
    return t;
}

// Every unit has method names of its own, so calls find their unit without a position id. The
// table has no close method, so no call on this bridge reaches the presenter's Dismiss.
AdBridgeTable AdUnionTable() {
    AdBridgeTable t{"com.wenlo.adunion.AdUnionBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    u.push_back({"ADUnionVideoADMgr", "adLoadVideoAd", "adShowVideoAd", "hasVideoAdCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "AdUnionVideoAdLoaded", "AdUnionVideoAdFailed",
                 "AdUnionVideoAdShow", "AdUnionVideoAdShowFail", "AdUnionVideoAdComplete", "",
                 "AdUnionVideoAdClick", "AdUnionVideoAdClosed"});
    u.push_back({"ADUnionInterstitialADMgr", "adLoadInterstitialAd", "adShowInterstitialAd",
                 "hasInterstitialCachedFinished", "", 0, AdForm::ShowWithoutResult, "AdInterstitialLoaded",
                 "AdInterstitialLoadFailed", "AdInterstitialShow", "AdInterstitialShowFail",
                 "AdInterstitialComplete", "", "AdInterstitialClick", "AdInterstitialClosed"});
    // Unlike the two units above it has no show failure message, so a scripted show failure stays
    // silent here.
    u.push_back({"ADUnionBannerADMgr", "adLoadBanner", "adShowBanner", "hasBannerCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    return t;
}

} // namespace zv::sim
