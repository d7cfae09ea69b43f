/*
 * Supplies the rewarded-video method and message names to the shared video base, which holds all
 * the behaviour.
 */
#pragma once
#include <string_view>

#include "game/ads/ADUnionADMgrBase.h"

// The ADUnion network's rewarded videos.
class ADUnionVideoADMgr : public ADUnionVideoADMgrBase<ADUnionVideoADMgr> {
public:
    ADUnionVideoADMgr() { VIDEO_POSID = "test-video-pos-id"; }

    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::ADUnionVideo; }

protected:
    ADUnionMethods Methods() const override {
        return {"adLoadVideoAd", "adShowVideoAd", "hasVideoAdCachedFinished"};
    }
    zv::AndroidMessages::Table Messages() override {
        // The order must follow the Names struct, since each position picks a handler. The final
        // false logs the init result only when m_IsDebug is set.
        return VideoMessages({"AdUnionInitResult", "AdUnionVideoAdLoaded", "AdUnionVideoAdShow",
                              "AdUnionVideoAdClick", "AdUnionVideoAdComplete", "AdUnionVideoAdClosed",
                              "AdUnionVideoAdShowFail", "AdUnionVideoAdFailed"},
                             false);
    }
};
