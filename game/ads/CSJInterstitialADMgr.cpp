/*
 * Loads and shows CSJ interstitials with the base's catching helpers, so a bridge error is logged
 * and does not reach the caller.
 */
#include "game/ads/CSJInterstitialADMgr.h"

#include "engine/core/Log.h"

void CSJInterstitialADMgr::ADLoad(std::string_view, bool useCount) {
    zv::Log::InfoF("{} loadAd", Owner().Name());
    LoadBudgetStep(useCount);
    CaughtLoad("loadInteraction", PosID);
}

bool CSJInterstitialADMgr::ADShow() {
    // Clears the completion flag before the bridge is tested, so even a show that fails resets it.
    return CaughtShow("showInteractionAd");
}

// A rendered interstitial counts as watched, but its close asks for no reward.
zv::AndroidMessages::Table CSJInterstitialADMgr::Messages() {
    // The empty name is the skip, for which OtherMessages adds no entry.
    return OtherMessages({"TTInteractionShowed",
                          "TTInteractionClosed",
                          "TTInteractionRenderSuccess",
                          {},
                          "TTInteractionLoadFail",
                          "TTInteractionLoadOk",
                          "TTInteractionOnClicked"},
                         "ADVideoComplete");
}
