/*
 * Supplies the banner methods that the load, show and cache steps of GDTADMgrBase call, and
 * overrides ADClose, which the shared base leaves alone. Loads send only the position id.
 */
#pragma once
#include <string_view>

#include "game/ads/GDTADMgrBase.h"

// The GDT network's banners.
class GDTBannerADMgr : public GDTADMgrBase<GDTBannerADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::GDTBanner; }
    void ADClose() override;

protected:
    std::string_view LoadMethod() const override { return "loadBanner"; }
    std::string_view ShowMethod() const override { return "showBanner"; }
    std::string_view CacheMethod() const override { return "hasBannerCachedFinished"; }
};
