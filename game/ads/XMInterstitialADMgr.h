#pragma once
#include <string_view>

#include "game/ads/XMADMgrBase.h"

// The Xiaomi network's interstitials: loaded when the registry names them, never shown (the
// bridge has no show for them and no order list reaches them).
class XMInterstitialADMgr : public XMADMgrBase<XMInterstitialADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::XMInter; }

protected:
    std::string_view LoadMethod() const override { return "LoadInter"; }
    XMMessageNames Names() const override {
        return {"InterLoadOk",  "InterLoadError",     "InterShow",   "InterClicked",
                "InterSkipped", "InterVideoComplete", "InterClosed", "InterShowFail"};
    }
};
