/*
 * Gives KSADMgrBase the one bridge method that ADShow calls, with the position id, to load and
 * show a full-screen video.
 */
#pragma once
#include <string_view>

#include "game/ads/KSADMgrBase.h"

// The KS network's full-screen videos.
class KSFullScreenADMgr : public KSADMgrBase<KSFullScreenADMgr> {
public:
    EADStyle ADStyle() const override { return EADStyle::FullScreenVideo; }
    EADSDKType SDKType() const override { return EADSDKType::KSFullScreen; }

protected:
    std::string_view LoadAndShowMethod() const override { return "LoadFullScreen"; }
};
