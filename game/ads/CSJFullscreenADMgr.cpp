/*
 * Loads and shows CSJ full-screen videos through the bridge, whose messages the base turns into
 * manager events and reward requests.
 */
#include "game/ads/CSJFullscreenADMgr.h"

#include <cstdint>

#include "engine/core/Log.h"

// Bridge errors of the load and the show go to the caller.
void CSJFullscreenADMgr::ADLoad(std::string_view, bool useCount) {
    LoadBudgetStep(useCount);
    if (!BudgetLeft() || !_ttADJC) return;
    _ttADJC->CallStatic("loadFullScreenAd", {ADUINTFULL, std::int32_t{2}});
}

bool CSJFullscreenADMgr::ADShow() {
    // The base show step is not called, so a completion still waiting for its close message keeps
    // its reward.
    if (!_ttADJC) return false;
    const bool shown = _ttADJC->CallStatic("showFullScreenAd").AsBool();
    zv::Log::InfoF("{} ADShow:{}", Owner().Name(), shown);
    return shown;
}

zv::AndroidMessages::Table CSJFullscreenADMgr::Messages() {
    // The fixed text replaces the network's code in the load-failure report.
    return VideoMessages({"TTFullADVideoShow", "TTFullADVideoClose", "TTFullADVideoComplete",
                          "TTFullADVideoSkip", "TTFullADLoadFail", "TTFullADLoadOk", "TTFullADVideoClicked"},
                         "ADVideoLoadFail");
}
