/*
 * Loads and shows rewarded videos through the helpers of LGADMgrBase, with a position id kept
 * apart from the full-screen one.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ads/LGADMgrBase.h"

// The LG network's rewarded videos.
class LGRewardADMgr : public LGADMgrBase<LGRewardADMgr> {
public:
    // A placeholder until the configuration sets it.
    std::string ADUINTREWARD = "test-pos-id";

    void SetPOSID(std::string_view key) override { ADUINTREWARD = std::string(key); }
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::LGReward; }
    void ADLoad(std::string_view userId, bool useCount) override {
        LoadBudgetStep(useCount);
        // Unlike the full-screen load, this one also hands over the user id, as the last argument.
        BridgeLoad("loadVideoAd", {ADUINTREWARD, std::int32_t{2}, userId});
    }
    // A bridge error is not caught here, so the caller must handle it.
    bool ADShow() override { return BridgeShow("LG Reward ADShow:", "showVideoAd"); }

protected:
    std::string_view CacheMethod() const override { return "hasVideoCachedFinished"; }
};
