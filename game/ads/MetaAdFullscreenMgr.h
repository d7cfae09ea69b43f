/*
 * Describes the full-screen video kind to the shared base: its style, its bridge calls and the
 * messages that tell of an advert's life. Show and skip go out as events through Report, while
 * completion and close pass through the base's Completed and ClosedAfterWatching.
 */
#pragma once
#include <string_view>

#include "game/ads/MetaAdADMgrBase.h"

// The MetaAd network's full-screen videos. Its completion message bears the rewarded
// adapter's name; each goes to its own object.
class MetaAdFullscreenMgr : public MetaAdADMgrBase<MetaAdFullscreenMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::MetaAdFull; }
    std::string_view LogPrefix() const override { return "MetaAdFullscreenMgr"; }

protected:
    MetaAdMethods Methods() const override {
        return {"adLoadFullAd", "adShowFullAd", "hasFullAdCachedFinished"};
    }
    // The handlers capture this, so the table must not be used after the adapter is gone.
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        InitResult(t, "MetaFullAdInitResult");
        LogOnly(t, "MetaAdFullAdLoaded");
        t.push_back({"MetaAdFullAdShow",
                     [this](std::string_view) { Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); }});
        LogOnly(t, "MetaAdFullAdClick");
        t.push_back({"MetaAdVideoAdComplete", [this](std::string_view) { Completed(); }});
        t.push_back({"MetaAdFullAdSkip",
                     [this](std::string_view) { Report(&ADMgr::TriggerADSkiped, "ADVIDEO_SKIP"); }});
        t.push_back({"MetaAdFullAdClosed", [this](std::string_view) { ClosedAfterWatching(); }});
        // The failure text is handed on to LoadFailed; the other handlers written out here ignore
        // theirs.
        t.push_back({"MetaAdFullAdFailed", [this](std::string_view text) { LoadFailed(text); }});
        return t;
    }
};
