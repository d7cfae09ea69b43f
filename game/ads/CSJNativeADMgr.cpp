/*
 * Loads and shows CSJ native adverts through the base's catching helpers.
 */
#include "game/ads/CSJNativeADMgr.h"

#include "engine/core/Log.h"

void CSJNativeADMgr::ADLoad(std::string_view, bool useCount) {
    LoadBudgetStep(useCount);
    CaughtLoad("loadNativeAd", ADUINT);
}

bool CSJNativeADMgr::ADShow() {
    return CaughtShow("ShowNativeAD");
}

zv::AndroidMessages::Table CSJNativeADMgr::Messages() {
    return OtherMessages(
        {"OnADShow", "OnADClose", "OnADComplete", {}, "OnADLoadFail", "OnADLoadOk", "OnADClicked"}, "");
}

void CSJNativeADMgr::AfterLoadFail(std::string_view code) {
    // Runs in any build, and also when m_WhenLoadFailIsReload is off and the manager got no
    // report.
    zv::Log::ErrorF("CSJ Express Load Faill :{}", code);
}
