#pragma once
#include <string_view>

#include "game/ads/HuaweiADMgrBase.h"

// The Huawei network's banners. Only closes and loads are heard of.
class HuaweiBannerADMgr : public HuaweiADMgrBase<HuaweiBannerADMgr> {
public:
    HuaweiBannerADMgr() { AppKey = "test-banner-id"; }

    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::HuaWeiBanner; }

protected:
    HuaweiMethods Methods() const override { return {"loadBanner", "showBanner", "hasBannerCache"}; }
};
