/*
 * Closes the banner through the bridge; without a bridge it does nothing, and an error is only
 * logged.
 */
#include "game/ads/GDTBannerADMgr.h"

#include <exception>

#include "engine/core/Log.h"

void GDTBannerADMgr::ADClose() {
    if (!_plugin) return;
    try {
        _plugin->CallStatic("closeBanner");
    } catch (const std::exception& e) {
        zv::Log::ErrorF("{} ADClose Error:{}", Owner().Name(), e.what());
    }
}
