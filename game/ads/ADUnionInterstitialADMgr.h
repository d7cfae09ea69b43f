/*
 * Supplies the interstitial method and message names to the shared video base, which does the
 * loading, showing and reward requests.
 */
#pragma once
#include <string_view>

#include "game/ads/ADUnionADMgrBase.h"

// The ADUnion network's interstitials, which the network plays as full-screen videos.
class ADUnionInterstitialADMgr : public ADUnionVideoADMgrBase<ADUnionInterstitialADMgr> {
public:
    ADUnionInterstitialADMgr() { VIDEO_POSID = "test-inter-pos-id"; }

    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::ADUnionInter; }

protected:
    ADUnionMethods Methods() const override {
        return {"adLoadInterstitialAd", "adShowInterstitialAd", "hasInterstitialCachedFinished"};
    }
    zv::AndroidMessages::Table Messages() override {
        // Names are matched to handlers by position, so their order must follow the Names struct.
        // The final true logs the init result in release builds too.
        return VideoMessages({"AdUnionInitResult", "AdInterstitialLoaded", "AdInterstitialShow",
                              "AdInterstitialClick", "AdInterstitialComplete", "AdInterstitialClosed",
                              "AdInterstitialShowFail", "AdInterstitialLoadFailed"},
                             true);
    }
};
