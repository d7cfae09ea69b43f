/*
 * Runs banner adverts over the CSJ bridge, where load, show and close are calls out and results
 * come back later as messages.
 */
#include "game/ads/CSJBannerADMgr.h"

#include <exception>

#include "engine/core/Log.h"

void CSJBannerADMgr::ADLoad(std::string_view, bool useCount) {
    // Must run before CaughtLoad, which tests what is left: from 5, reloads go out at 4, 3, 2 and
    // 1, and the fifth stops at 0.
    LoadBudgetStep(useCount);
    CaughtLoad("loadBanner", ADUINT);
}

bool CSJBannerADMgr::ADShow() {
    return CaughtShow("showBanner");
}

void CSJBannerADMgr::ADClose() {
    if (!_ttADJC) return;
    try {
        _ttADJC->CallStatic("closeBanner");
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} ADClose Error:{}", Owner().Name(), e.what());
    }
}

zv::AndroidMessages::Table CSJBannerADMgr::Messages() {
    return OtherMessages(
        {"OnADShow", "OnADClose", "OnADComplete", {}, "OnADLoadFail", "OnADLoadOk", "OnADClicked"}, "");
}

void CSJBannerADMgr::AfterLoadFail(std::string_view code) {
    if (m_IsDebug) zv::Log::InfoF("{} OnADLoadFail:{}", Owner().Name(), code);
}
