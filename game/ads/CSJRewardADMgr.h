/*
 * Declares the rewarded-video adapter, which gives the shared CSJ base its keys, codes and bridge
 * method names.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/ads/CSJADMgrBase.h"

// The CSJ network's rewarded videos.
class CSJRewardADMgr : public CSJADMgrBase<CSJRewardADMgr> {
public:
    // Read when InitSDK binds the bridge; a later change does not reach it until InitSDK runs
    // again.
    std::string APPID;
    std::string ADUINTREWARD;

    void SetAPPKEY(std::string_view key) override { APPID = std::string(key); }
    void SetPOSID(std::string_view key) override { ADUINTREWARD = std::string(key); }
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::CSJReward; }
    // Unlike the other CSJ adapters, this one passes userId on to the bridge.
    void ADLoad(std::string_view userId, bool useCount) override;
    bool ADShow() override;

protected:
    zv::AndroidMessages::Table Messages() override;
    const std::string& AppIdForBind() const override { return APPID; }
    // Replaces the base's default name in the bind call, for this adapter alone.
    std::string_view AppName() const override { return "Thornquill"; }
    std::string_view CacheMethod() const override { return "hasCachedFinished"; }
    std::string CacheErrorPrefix() const override { return "[CSJ Reward HasCachedAll] error: "; }
};
