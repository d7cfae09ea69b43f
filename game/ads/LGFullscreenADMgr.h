/*
 * Loads and shows full-screen videos through the helpers of LGADMgrBase, sending the position id
 * that SetPOSID stored last.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/ads/LGADMgrBase.h"

// The LG network's full-screen videos.
class LGFullscreenADMgr : public LGADMgrBase<LGFullscreenADMgr> {
public:
    // A placeholder until the configuration sets it.
    std::string ADUINTFULL = "test-pos-id";

    void SetPOSID(std::string_view key) override { ADUINTFULL = std::string(key); }
    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::LGFullscreen; }
    void ADLoad(std::string_view, bool useCount) override {
        // The step must come first, since BridgeLoad checks the budget it leaves and makes no call
        // once that is spent.
        LoadBudgetStep(useCount);
        BridgeLoad("loadFullScreenAd", {ADUINTFULL, std::int32_t{2}});
    }
    // The result is the bridge's own answer, or false without a bridge.
    bool ADShow() override { return BridgeShow("LG Full ADShow", "showFullScreenAd"); }

protected:
    std::string_view CacheMethod() const override { return "hasFullScreenCachedFinished"; }
};
