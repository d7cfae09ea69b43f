/*
 * Supplies the bridge method names and message handlers that make the shared ADUnion base serve
 * banners. Loading is inherited; showing passes through the cache test first. What the bridge
 * answers comes back through the Messages table, whose handlers report to the advert manager or
 * only write a debug log.
 */
#pragma once
#include <string_view>

#include "game/ads/ADUnionADMgrBase.h"

// The ADUnion network's banners. They are shown only with one cached, tell of a
// completion but never of a close: a close callback never runs for them.
class ADUnionBannerADMgr : public ADUnionADMgrBase<ADUnionBannerADMgr> {
public:
    ADUnionBannerADMgr() { VIDEO_POSID = "test-banner-pos-id"; }

    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::ADUnionBanner; }
    bool ADShow() override {
        CADManager::ADShow();
        // Unlike the video adapters, this asks for no load when nothing is cached; the caller has
        // to request one.
        if (!_plugin || !HasCached()) return false;
        return BridgeShow();
    }
    bool HasCached() override { return HasCachedAll(); }
    // Both cache tests end in this one bridge query, which answers false without a bridge or on an
    // error.
    bool HasCachedAll() override { return BridgeCached("[HasCachedAll] error: "); }

protected:
    ADUnionMethods Methods() const override {
        return {"adLoadBanner", "adShowBanner", "hasBannerCachedFinished"};
    }
    std::string_view LoadErrorText() const override { return "ADLoad Error: "; }
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"OnADLoadOk",
                     [this](std::string_view) { Report(&ADMgr::TriggerADLoadOk, "ADVIDEO_LOAD_SUCCESS"); }});
        t.push_back({"OnADLoadFail", [this](std::string_view text) {
                         // Reports only while m_WhenLoadFailIsReload is set; the bridge's own text
                         // goes to the debug log alone.
                         LoadFailed();
                         DebugLog("OnADLoadFail", text);
                     }});
        t.push_back(
            {"OnADShow", [this](std::string_view) { Report(&ADMgr::TriggerADShow, "ADVIDEO_SHOW"); }});
        t.push_back({"OnADComplete",
                     [this](std::string_view) { Report(&ADMgr::TriggerADComplete, "ADVideoComplete"); }});
        t.push_back({"OnADClose", [this](std::string_view text) { DebugLog("OnADClose", text); }});
        t.push_back({"OnADClicked", [this](std::string_view text) { DebugLog("OnADClicked", text); }});
        return t;
    }
};
