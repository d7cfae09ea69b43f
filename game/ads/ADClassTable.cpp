#include "game/ads/ADClassTable.h"

#include <array>

#include "game/ads/CSJBannerADMgr.h"
#include "game/ads/CSJFullscreenADMgr.h"
#include "game/ads/CSJInterstitialADMgr.h"
#include "game/ads/CSJNativeADMgr.h"
#include "game/ads/CSJNewInterstitialADMgr.h"
#include "game/ads/CSJRewardADMgr.h"
#include "game/ads/GDTBannerADMgr.h"
#include "game/ads/GDTFullScreenADMgr.h"
#include "game/ads/GDTInterADMgr.h"
#include "game/ads/GDTRewardADMgr.h"

namespace {

template <class T> IADManager* InstanceOf() {
    return T::Instance();
}

using E = EADSDKType;
const std::array<ADClassEntry, 42> CLASSES = {{
    {"GADReward", E::GADReward, nullptr},
    {"GADInterstitial", E::GADInterstitial, nullptr},
    {"GADBanner", E::GADBanner, nullptr},
    {"LGRewardADMgr", E::LGReward, nullptr},
    {"LGFullscreenADMgr", E::LGFullscreen, nullptr},
    {"FBReward", E::FBReward, nullptr},
    {"FBInterstitial", E::FBInterstitial, nullptr},
    {"FBBanner", E::FBBanner, nullptr},
    {"CSJRewardADMgr", E::CSJReward, &InstanceOf<CSJRewardADMgr>},
    {"CSJFullscreenADMgr", E::CSJFullscreen, &InstanceOf<CSJFullscreenADMgr>},
    {"CSJBannerADMgr", E::CSJBanner, &InstanceOf<CSJBannerADMgr>},
    {"CSJInterstitialADMgr", E::CSJInterstitial, &InstanceOf<CSJInterstitialADMgr>},
    {"CSJNewInterstitialADMgr", E::CSJNewInterstitial, &InstanceOf<CSJNewInterstitialADMgr>},
    {"CSJNativeADMgr", E::CSJNative, &InstanceOf<CSJNativeADMgr>},
    {"ADUnionInterstitialADMgr", E::ADUnionInter, nullptr},
    {"ADUnionVideoADMgr", E::ADUnionVideo, nullptr},
    {"ADUnionBannerADMgr", E::ADUnionBanner, nullptr},
    {"GDTRewardADMgr", E::GDTReward, &InstanceOf<GDTRewardADMgr>},
    {"GDTInterADMgr", E::GDTInter, &InstanceOf<GDTInterADMgr>},
    {"GDTBannerADMgr", E::GDTBanner, &InstanceOf<GDTBannerADMgr>},
    {"GDTFullScreenADMgr", E::GDTFullScreen, &InstanceOf<GDTFullScreenADMgr>},
    {"MetaAdInterstitialADMgr", E::MetaAdInter, nullptr},
    {"MetaAdVideoADMgr", E::MetaAdVideo, nullptr},
    {"MetaAdBannerADMgr", E::MetaAdBanner, nullptr},
    {"MetaAdFullscreenMgr", E::MetaAdFull, nullptr},
    {"KSRewardADMgr", E::KSReward, nullptr},
    {"KSInterstitialADMgr", E::KSInterstitial, nullptr},
    {"KSFullScreenADMgr", E::KSFullScreen, nullptr},
    {"HuaweiBannerADMgr", E::HuaWeiBanner, nullptr},
    {"HuaweiInterstitialADMgr", E::HuaWeiInter, nullptr},
    {"HuaweiRewardADMgr", E::HuaWeiReward, nullptr},
    {"HuaweiSplashADMgr", E::HuaWeiSplash, nullptr},
    {"XMBannerADMgr", E::XMBanner, nullptr},
    {"XMInterstitialADMgr", E::XMInter, nullptr},
    {"XMVideoADMgr", E::XMReward, nullptr},
    {"XMNativeADMgr", E::XMNative, nullptr},
    {"WXBanner", E::WXBanner, nullptr},
    {"WXInterstitial", E::WXInterstitial, nullptr},
    {"WXReward", E::WXReward, nullptr},
    {"DYBanner", E::DYBanner, nullptr},
    {"DYInterstitial", E::DYInterstitial, nullptr},
    {"DYReward", E::DYReward, nullptr},
}};

} // namespace

std::span<const ADClassEntry> ADClassTable::All() {
    return CLASSES;
}

const ADClassEntry* ADClassTable::FindByName(std::string_view name) {
    for (const ADClassEntry& e : CLASSES)
        if (e.Name == name) return &e;
    return nullptr;
}

const ADClassEntry* ADClassTable::FindByCode(EADSDKType code) {
    for (const ADClassEntry& e : CLASSES)
        if (e.Code == code) return &e;
    return nullptr;
}
