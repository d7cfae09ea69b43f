#pragma once
#include <string_view>

#include "game/ads/HuaweiADMgrBase.h"

// The Huawei network's splash adverts, the only network that has them. Only closes and loads are heard of.
class HuaweiSplashADMgr : public HuaweiADMgrBase<HuaweiSplashADMgr> {
public:
    HuaweiSplashADMgr() { AppKey = "test-splash-id"; }

    EADStyle ADStyle() const override { return EADStyle::Splash; }
    EADSDKType SDKType() const override { return EADSDKType::HuaWeiSplash; }

protected:
    HuaweiMethods Methods() const override { return {"loadSplashAd", "showSplash", "hasSplashCache"}; }
};
