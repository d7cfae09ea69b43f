#pragma once
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/PlaceholderADMgrBase.h"

// The DY adapters (DYBanner, DYInterstitial, DYReward): placeholders without a bridge.

class DYBanner : public PlaceholderADMgrBase<DYBanner> {
public:
    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::DYBanner; }
    // Tells of a show, but counts as nothing shown.
    bool ADShow() override {
        ShowAndClear();
        return false;
    }
    void OnADLoadOk() override {
        isLoaded = true;
        PlaceholderADMgrBase::OnADLoadOk();
    }
    void OnBannerLoaded() { OnADLoadOk(); }
    // Has two arguments, so no one-text message reaches it.
    void OnAdError(int id, std::string_view text) {
        zv::Log::InfoF("DYBanner OnAdError ID:{}, text:{}", id, text);
        OnADLoadFail(text);
    }

protected:
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t = PlaceholderADMgrBase::Messages();
        t.push_back({"OnBannerLoaded", [this](std::string_view) { OnBannerLoaded(); }});
        return t;
    }
};

// Never cached; a show with the flag set tells of it, clears the flag and counts as shown.
class DYInterstitial : public PlaceholderADMgrBase<DYInterstitial> {
public:
    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::DYInterstitial; }
    bool HasCachedAll() override { return false; }
    bool ADShow() override { return ShowAndClear(); }
};

// Its first load leaves it cached for good, yet its show does nothing.
class DYReward : public PlaceholderADMgrBase<DYReward> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::DYReward; }
    void ADLoad(std::string_view, bool useCount) override {
        LoadBudgetStep(useCount);
        if (BudgetLeft()) isLoaded = true;
    }
    bool ADShow() override { return false; }
    void OnADLoadOk() override { zv::Log::InfoF("{} OnADLoadOk", Owner().Name()); }
};
