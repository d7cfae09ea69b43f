/*
 * Points the shared Huawei load, show and cache calls at the rewarded-video methods, and widens
 * the message table so that shows, clicks and completions are reported too.
 */
#pragma once
#include <string_view>

#include "game/ads/HuaweiADMgrBase.h"

// The Huawei network's rewarded videos; the completion event alone pays.
class HuaweiRewardADMgr : public HuaweiADMgrBase<HuaweiRewardADMgr> {
public:
    HuaweiRewardADMgr() { AppKey = "test-reward-id"; }

    EADStyle ADStyle() const override { return EADStyle::RewardVideo; }
    EADSDKType SDKType() const override { return EADSDKType::HuaWeiReward; }

protected:
    HuaweiMethods Methods() const override { return {"loadRewardAd", "showReward", "hasVideoCache"}; }
    zv::AndroidMessages::Table Messages() override {
        // Starting from the common table keeps the load and close reports, which this override
        // would otherwise replace.
        zv::AndroidMessages::Table t = CommonMessages();
        t.push_back({"OnShow", [this](std::string_view) { Report(&ADMgr::TriggerADShow, "huaweiADShow"); }});
        t.push_back(
            {"OnClick", [this](std::string_view) { Report(&ADMgr::TriggerADClicked, "huaweiADClick"); }});
        t.push_back({"OnComplete",
                     [this](std::string_view) { Report(&ADMgr::TriggerADComplete, "huaweiADComplete"); }});
        return t;
    }
};
