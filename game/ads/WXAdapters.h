#pragma once
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/PlaceholderADMgrBase.h"

// The WX adapters (WXBanner, WXInterstitial, WXReward): placeholders without a bridge. Each
// has a unit id of its own, a placeholder until the configuration sets it.

// A show clears the flag without a word and counts as nothing shown.
class WXBanner : public PlaceholderADMgrBase<WXBanner> {
public:
    WXBanner() { ADUINTID = "test-banner-unit-id"; }

    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::WXBanner; }
    bool ADShow() override {
        isLoaded = false;
        return false;
    }
    void OnADLoadOk() override {
        isLoaded = true;
        PlaceholderADMgrBase::OnADLoadOk();
    }

protected:
    void LogLoadFail(std::string_view code) const override { zv::Log::ErrorF("Banner Load Fail {}", code); }
};

class WXInterstitial : public PlaceholderADMgrBase<WXInterstitial> {
public:
    WXInterstitial() { ADUINTID = "test-inter-unit-id"; }

    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::WXInterstitial; }
    bool ADShow() override { return ShowAndClear(); }
};

class WXReward : public PlaceholderADMgrBase<WXReward> {
public:
    WXReward() { ADUINTID = "test-reward-unit-id"; }

    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::WXReward; }
    bool ADShow() override { return false; }
    void OnADLoadOk() override { zv::Log::InfoF("{} OnADLoadOk", Owner().Name()); }
};
