#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "game/ads/MetaAdADMgrBase.h"

// The MetaAd network's banners. A player who closes five banners sees no more of them until
// the next scene; each close also arms the policy's banner gate.
class MetaAdBannerADMgr : public MetaAdADMgrBase<MetaAdBannerADMgr> {
public:
    // The closes since the last scene change.
    int closeCount = 0;

    EADStyle ADStyle() const override { return EADStyle::Banner; }
    EADSDKType SDKType() const override { return EADSDKType::MetaAdBanner; }
    std::string_view LogPrefix() const override { return "MetaAdBannerADMgr"; }
    bool ADShow() override;

protected:
    MetaAdMethods Methods() const override {
        return {"adLoadBannerAd", "adShowBannerAd", "hasBannerAdCachedFinished"};
    }
    zv::AndroidMessages::Table Messages() override;

private:
    // Starts the count afresh when another scene is active than at the last close or show.
    void NoteScene();

    zv::RefHandle m_Scene;
};
