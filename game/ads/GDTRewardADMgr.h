/*
 * Plugs the rewarded-video bridge methods into GDTADMgrBase and turns on its skip message.
 */
#pragma once
#include <string_view>

#include "game/ads/GDTADMgrBase.h"

// The GDT network's rewarded videos. A skip pays nothing.
class GDTRewardADMgr : public GDTADMgrBase<GDTRewardADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::GDTReward; }

protected:
    std::string_view LoadMethod() const override { return "loadRewardAd"; }
    // The user id follows the position id; the other GDT kinds keep the default and send no user
    // id.
    zv::JArgs LoadArgs(std::string_view userId) const override { return {PosID, userId}; }
    std::string_view ShowMethod() const override { return "showRewardAd"; }
    std::string_view CacheMethod() const override { return "hasCachedFinished"; }
    bool HasSkip() const override { return true; }
};
