/*
 * Names the native load call and its messages for the Xiaomi base and turns the show and cache
 * tests off.
 */
#pragma once
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/XMADMgrBase.h"

// The Xiaomi network's native adverts: a load brings one on screen; there is no show.
class XMNativeADMgr : public XMADMgrBase<XMNativeADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Native; }
    EADSDKType SDKType() const override { return EADSDKType::XMNative; }
    bool ADShow() override { return false; }
    // Answers silently, where the base's version logs a line.
    bool HasCached() override { return false; }

protected:
    std::string_view LoadMethod() const override { return "LoadNativeAd"; }
    zv::JArgs LoadArgs() const override { return {PosID, false}; }
    XMMessageNames Names() const override {
        // The empty names are Skip, Complete and Close; the base adds no handlers for them.
        return {"LoadOk", "LoadError", "AdShow", "AdClick", "", "", "", "ADError"};
    }
    void LoadOkLog() const override { zv::Log::InfoF("{} LoadOk", Owner().Name()); }
};
