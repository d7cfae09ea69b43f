#pragma once
#include <string_view>

#include "engine/core/Log.h"
#include "game/ads/CADManager.h"

// The FB adapters (FBReward, FBInterstitial, FBBanner): no bridge. They take the registry's keys and ignore
// them, keep the load budget, never have an advert and never show one, so a request for their key only asks
// for a load. Their messages have fixed texts; nothing on the Java side sends them.
template <class T> class FBADMgrBase : public CADManager<T> {
public:
    void SetAPPKEY(std::string_view) override {}
    void SetPOSID(std::string_view) override {}

protected:
    zv::AndroidMessages::Table Messages() override {
        zv::AndroidMessages::Table t;
        t.push_back({"OnADLoadOk",
                     [this](std::string_view) { this->Report(&ADMgr::TriggerADLoadOk, "AD Load OK"); }});
        // The same text whatever the code, and whatever the reload switch holds.
        t.push_back({"OnADLoadFail", [this](std::string_view code) {
                         this->Report(&ADMgr::TriggerADLoadFail, "AD load Fail");
                         zv::Log::InfoF("{}load Fail\uff1a{}", this->Owner().Name(), code);
                     }});
        t.push_back(
            {"OnADClose", [this](std::string_view) { this->Report(&ADMgr::TriggerADClose, "AD Close"); }});
        t.push_back(
            {"OnADShow", [this](std::string_view) { this->Report(&ADMgr::TriggerADShow, "AD Show"); }});
        t.push_back(
            {"OnADClick", [this](std::string_view) { this->Report(&ADMgr::TriggerADClicked, "AD Click"); }});
        t.push_back({"OnADComplete",
                     [this](std::string_view) { this->Report(&ADMgr::TriggerADComplete, "AD Complete"); }});
        return t;
    }
};

class FBReward : public FBADMgrBase<FBReward> {
public:
    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::FBReward; }
};

class FBInterstitial : public FBADMgrBase<FBInterstitial> {
public:
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::FBInterstitial; }
};

class FBBanner : public FBADMgrBase<FBBanner> {
public:
    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::FBBanner; }
};
