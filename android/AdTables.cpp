#include "android/AdTables.h"

namespace zv::sim {

AdBridgeTable CsjTable() {
    AdBridgeTable t{"com.wenlo.csjsdk.CSJAdBridge", {"enableDebug", "bind"}, {}};
    auto& u = t.Units;
    u.push_back({"CSJRewardADMgr", "loadAd", "showAd", "hasCachedFinished", "", 0, AdForm::ShowFromCache,
                 "TTADLoadOk", "TTADLoadFail", "TTADVideoShow", "", "TTADVideoComplete", "TTADVideoSkip",
                 "TTADClicked", "TTADVideoClose"});
    // Full-screen and the new interstitial share the full-screen methods.
    u.push_back({"CSJFullscreenADMgr", "loadFullScreenAd", "showFullScreenAd", "hasFullScreenCachedFinished",
                 "", 0, AdForm::ShowFromCache, "TTFullADLoadOk", "TTFullADLoadFail", "TTFullADVideoShow", "",
                 "TTFullADVideoComplete", "TTFullADVideoSkip", "TTFullADVideoClicked", "TTFullADVideoClose"});
    u.push_back({"CSJNewInterstitialADMgr", "loadFullScreenAd", "showFullScreenAd",
                 "hasFullScreenCachedFinished", "", 0, AdForm::ShowFromCache, "TTNewInterADLoadOk",
                 "TTNewInterADLoadFail", "TTNewInterADVideoShow", "", "TTNewInterADVideoComplete",
                 "TTNewInterADVideoSkip", "TTNewInterADVideoClicked", "TTNewInterADVideoClose"});
    u.push_back({"CSJBannerADMgr", "loadBanner", "showBanner", "hasBannerCachedFinished", "closeBanner", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    u.push_back({"CSJInterstitialADMgr", "loadInteraction", "showInteractionAd", "hasInteractionFinished", "",
                 0, AdForm::ShowWithoutResult, "TTInteractionLoadOk", "TTInteractionLoadFail",
                 "TTInteractionShowed", "", "TTInteractionRenderSuccess", "", "TTInteractionOnClicked",
                 "TTInteractionClosed"});
    u.push_back({"CSJNativeADMgr", "loadNativeAd", "ShowNativeAD", "hasNativeCached", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    return t;
}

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
    u.push_back({"GDTFullScreenADMgr", "loadInter", "showInter", "hasInterCachedFinished", "", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    u.push_back({"GDTBannerADMgr", "loadBanner", "showBanner", "hasBannerCachedFinished", "closeBanner", 0,
                 AdForm::ShowWithoutResult, "OnADLoadOk", "OnADLoadFail", "OnADShow", "", "OnADComplete", "",
                 "OnADClicked", "OnADClose"});
    return t;
}

} // namespace zv::sim
