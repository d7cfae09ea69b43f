#pragma once
#include <string_view>

#include "game/ads/GDTADMgrBase.h"

// The GDT network's full-screen kind, on the interstitial methods of the bridge; only ever
// loaded through the registry.
class GDTFullScreenADMgr : public GDTADMgrBase<GDTFullScreenADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::GDTFullScreen; }

protected:
    std::string_view LoadMethod() const override { return "loadInter"; }
    std::string_view ShowMethod() const override { return "showInter"; }
    std::string_view CacheMethod() const override { return "hasInterCachedFinished"; }
};
