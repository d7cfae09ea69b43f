#pragma once
#include <string>
#include <string_view>

#include "game/ads/CSJADMgrBase.h"

// The CSJ network's new interstitials, shown as full-screen videos through the full-screen
// methods of the bridge; only ever loaded through the registry.
class CSJNewInterstitialADMgr : public CSJADMgrBase<CSJNewInterstitialADMgr> {
public:
    std::string AppKey;
    // Its own position field; the base's PosID stays empty.
    std::string PosID;

    void SetAPPKEY(std::string_view key) override { AppKey = std::string(key); }
    void SetPOSID(std::string_view key) override { PosID = std::string(key); }
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::CSJNewInterstitial; }
    void ADLoad(std::string_view userId, bool useCount) override;
    bool ADShow() override;

protected:
    zv::AndroidMessages::Table Messages() override;
    const std::string& AppIdForBind() const override { return AppKey; }
    std::string_view CacheMethod() const override { return "hasFullScreenCachedFinished"; }
    std::string CacheErrorPrefix() const override { return "[CSJ FullScreen HasCachedAll] error: "; }
};
