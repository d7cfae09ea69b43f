/*
 * Gives KSADMgrBase the bridge method that loads and shows a rewarded video in one call from
 * ADShow.
 */
#pragma once
#include <string_view>

#include "game/ads/KSADMgrBase.h"

// The KS network's rewarded videos.
class KSRewardADMgr : public KSADMgrBase<KSRewardADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::KSReward; }

protected:
    std::string_view LoadAndShowMethod() const override { return "LoadRewardAd"; }
};
