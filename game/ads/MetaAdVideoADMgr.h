/*
 * Describes the rewarded kind to the shared base, which makes the bridge calls named here and runs
 * the handlers of the message table. Completion and close must both go through the base's own
 * steps, Completed and ClosedAfterWatching, since a bare Report of either would bypass them.
 */
#pragma once
#include <string_view>

#include "game/ads/MetaAdADMgrBase.h"

// The MetaAd network's rewarded videos. A completion waits for the close to become one
// reward request; a finished load and a click are only logged.
class MetaAdVideoADMgr : public MetaAdADMgrBase<MetaAdVideoADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::MetaAdVideo; }
    std::string_view LogPrefix() const override { return "MetaAdVideoADMgr"; }

protected:
    MetaAdMethods Methods() const override {
        return {"adLoadVideoAd", "adShowVideoAd", "hasVideoAdCachedFinished"};
    }
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        InitResult(t, "MetaAdInitResult");
        LogOnly(t, "MetaAdVideoAdLoaded");
        t.push_back({"MetaAdVideoAdShow",
                     [this](std::string_view) { Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); }});
        LogOnly(t, "MetaAdVideoAdClick");
        t.push_back({"MetaAdVideoAdComplete", [this](std::string_view) { Completed(); }});
        // The event text is ADVideoSkip here but ADVIDEO_SKIP in the full-screen adapter, so
        // whatever reads these events has to know both spellings.
        t.push_back({"MetaAdVideoAdSkiped",
                     [this](std::string_view) { Report(&ADMgr::TriggerADSkiped, "ADVideoSkip"); }});
        t.push_back({"MetaAdVideoAdClosed", [this](std::string_view) { ClosedAfterWatching(); }});
        t.push_back({"MetaAdVideoAdFailed", [this](std::string_view text) { LoadFailed(text); }});
        return t;
    }
};
