/*
 * Loads and shows CSJ new interstitials through the bridge's full-screen video methods, with a
 * message table of their own.
 */
#include "game/ads/CSJNewInterstitialADMgr.h"

#include <cstdint>

#include "engine/core/Log.h"

// Bridge errors of the load and the show go to the caller.
void CSJNewInterstitialADMgr::ADLoad(std::string_view, bool useCount) {
    zv::Log::InfoF("{} loadAd", Owner().Name());
    // A fresh load refills the budget before the test below, so it goes out even after earlier
    // reloads used everything up, as long as m_WhenLoadFailCount is above 0.
    LoadBudgetStep(useCount);
    if (!BudgetLeft() || !_ttADJC) return;
    _ttADJC->CallStatic("loadFullScreenAd", {PosID, std::int32_t{2}});
}

bool CSJNewInterstitialADMgr::ADShow() {
    if (!_ttADJC) return false;
    // Reached without clearing m_IsCompleted, which the close message still needs for the reward
    // request.
    const bool shown = _ttADJC->CallStatic("showFullScreenAd").AsBool();
    zv::Log::InfoF("{} ADShow:{}", Owner().Name(), shown);
    return shown;
}

zv::AndroidMessages::Table CSJNewInterstitialADMgr::Messages() {
    return VideoMessages({"TTNewInterADVideoShow", "TTNewInterADVideoClose", "TTNewInterADVideoComplete",
                          "TTNewInterADVideoSkip", "TTNewInterADLoadFail", "TTNewInterADLoadOk",
                          "TTNewInterADVideoClicked"},
                         "ADVideoLoadFail");
}
