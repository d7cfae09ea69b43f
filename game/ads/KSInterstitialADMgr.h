/*
 * Gives KSADMgrBase the bridge method for interstitials; ADShow calls it with the position id, and
 * ADLoad never does.
 */
#pragma once
#include <string_view>

#include "game/ads/KSADMgrBase.h"

// The KS network's interstitials.
class KSInterstitialADMgr : public KSADMgrBase<KSInterstitialADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::KSInterstitial; }

protected:
    std::string_view LoadAndShowMethod() const override { return "LoadInterAd"; }
};
