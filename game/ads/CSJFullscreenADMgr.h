/*
 * Declares the adapter that plugs full-screen videos into the shared CSJ base by supplying keys,
 * codes and bridge method names.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/ads/CSJADMgrBase.h"

// The CSJ network's full-screen videos.
class CSJFullscreenADMgr : public CSJADMgrBase<CSJFullscreenADMgr> {
public:
    // InitSDK hands this to the bridge's bind call, so it has to be set before then.
    std::string APPID;
    std::string ADUINTFULL;

    void SetAPPKEY(std::string_view key) override { APPID = std::string(key); }
    void SetPOSID(std::string_view key) override { ADUINTFULL = std::string(key); }
    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::CSJFullscreen; }
    void ADLoad(std::string_view userId, bool useCount) override;
    bool ADShow() override;

protected:
    zv::AndroidMessages::Table Messages() override;
    const std::string& AppIdForBind() const override { return APPID; }
    // The new-interstitial adapter asks this same bridge method, with no argument to tell the two
    // apart.
    std::string_view CacheMethod() const override { return "hasFullScreenCachedFinished"; }
    std::string CacheErrorPrefix() const override { return "[CSJ FullScreen HasCachedAll] error: "; }
};
