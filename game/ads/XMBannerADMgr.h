/*
 * Names the banner calls and messages for the Xiaomi base, which builds the handlers and guards
 * each bridge call.
 */
#pragma once
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/XMADMgrBase.h"

// The Xiaomi network's banners: a load brings one on screen.
class XMBannerADMgr : public XMADMgrBase<XMBannerADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::XMBanner; }
    // True once the show call is made.
    bool ADShow() override {
        // The base step runs even with no bridge bound; Call then returns false.
        CADManager::ADShow();
        return Call("ShowBannerAd");
    }

protected:
    std::string_view LoadMethod() const override { return "LoadBannerAd"; }
    XMMessageNames Names() const override {
        // Filled by position: the fifth and sixth names are Skip and Complete, although they bear
        // no Banner prefix.
        return {"BannerLoadOk", "BannerLoadError", "BannerShow",  "BannerClick",
                "OnADSkip",     "OnADComplete",    "BannerClose", "BannerShowFail"};
    }
    std::string_view ShowFailLine() const override { return "-XM Banner Show Fail"; }
    void LoadErrorLog(std::string_view text) const override {
        zv::Log::ErrorF("{}LoadFail:{}", Owner().Name(), text);
    }
};
