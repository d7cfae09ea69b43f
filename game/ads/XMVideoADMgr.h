/*
 * Names the rewarded calls and messages for the Xiaomi base and adds a cache test that asks the
 * bridge.
 */
#pragma once
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/XMADMgrBase.h"

// The Xiaomi network's rewarded videos, shown from the cache; the completion pays.
class XMVideoADMgr : public XMADMgrBase<XMVideoADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::XMReward; }
    // True once the show call is made.
    bool ADShow() override {
        CADManager::ADShow();
        return Call("ShowRewardAd");
    }
    bool HasCached() override {
        // Without a bridge, or when the call throws, the answer is false, so no advert counts as
        // ready.
        if (!_ttADJC) return false;
        try {
            return _ttADJC->CallStatic("hasVideoCache").AsBool();
        } catch (const std::exception& e) {
            zv::Log::ErrorF("{}[HasCachedAll] error: {}", Owner().Name(), e.what());
            return false;
        }
    }

protected:
    std::string_view LoadMethod() const override { return "LoadReward"; }
    XMMessageNames Names() const override {
        // The sixth place is Complete, so the bridge's RewardAdReward message is what raises the
        // completion event.
        return {"RewardAdLoadOk",  "RewardAdLoadError", "RewardAdShow",   "RewardAdClick",
                "RewardAdSkipped", "RewardAdReward",    "RewardAdClosed", "RewardAdShowFail"};
    }
};
