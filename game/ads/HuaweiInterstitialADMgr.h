#pragma once
#include <string_view>

#include "game/ads/HuaweiADMgrBase.h"

// The Huawei network's interstitials. Only closes and loads are heard of.
class HuaweiInterstitialADMgr : public HuaweiADMgrBase<HuaweiInterstitialADMgr> {
public:
    HuaweiInterstitialADMgr() { AppKey = "test-inter-id"; }

    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::HuaWeiInter; }

protected:
    HuaweiMethods Methods() const override { return {"loadInterAd", "showInter", "hasInterstitialCache"}; }
};
