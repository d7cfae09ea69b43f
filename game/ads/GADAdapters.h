#pragma once
#include <string>
#include <string_view>

#include "game/ads/CADManager.h"

// The GAD adapters (GADReward, GADInterstitial, GADBanner): no bridge and no messages. They keep the
// registry's keys (nothing reads them) and the load budget, and never have an advert to show.
template <class T> class GADADMgrBase : public CADManager<T> {
public:
    // A placeholder until the configuration sets it.
    std::string APPKey = "test-app-id";

    void SetAPPKEY(std::string_view key) override { APPKey = std::string(key); }
    void SetPOSID(std::string_view key) override { this->PosID = std::string(key); }

protected:
    zv::AndroidMessages::Table Messages() override { return {}; }
};

class GADReward : public GADADMgrBase<GADReward> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::GADReward; }
};

class GADInterstitial : public GADADMgrBase<GADInterstitial> {
public:
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::GADInterstitial; }
};

class GADBanner : public GADADMgrBase<GADBanner> {
public:
    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::GADBanner; }
};
