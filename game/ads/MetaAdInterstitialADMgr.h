/*
 * Describes the interstitial kind to the shared base through its style, bridge calls and message
 * table. Show and close are both plain events sent through Report, so a close has no further step
 * here.
 */
#pragma once
#include <string_view>

#include "game/ads/MetaAdADMgrBase.h"

// The MetaAd network's interstitials. No completion: a view never asks for a reward.
class MetaAdInterstitialADMgr : public MetaAdADMgrBase<MetaAdInterstitialADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::MetaAdInter; }
    // Shorter than the class name; search the log for this text.
    std::string_view LogPrefix() const override { return "MetaAdInterADMgr"; }

protected:
    MetaAdMethods Methods() const override {
        return {"adLoadInterAd", "adShowInterAd", "hasInterAdCachedFinished"};
    }
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"MetaAdInterAdShow",
                     [this](std::string_view) { Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); }});
        LogOnly(t, "MetaAdInterAdClick");
        t.push_back({"MetaAdInterAdClosed",
                     [this](std::string_view) { Report(&ADMgr::TriggerADClose, "ADVIDEO_CLOSE"); }});
        // A failed show takes the LoadFailed path; this table has no message for a failed load.
        t.push_back({"MetaAdInterAdShowFail", [this](std::string_view text) { LoadFailed(text); }});
        return t;
    }
};
