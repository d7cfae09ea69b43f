#pragma once
#include <string_view>

#include "game/ads/GDTADMgrBase.h"

// The GDT network's interstitials; the policy shows them for full-screen requests too.
class GDTInterADMgr : public GDTADMgrBase<GDTInterADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::Interstitial; }
    EADSDKType SDKType() const override { return EADSDKType::GDTInter; }

protected:
    std::string_view LoadMethod() const override { return "loadInter"; }
    std::string_view ShowMethod() const override { return "showInter"; }
    std::string_view CacheMethod() const override { return "hasInterCachedFinished"; }
};
