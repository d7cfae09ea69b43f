/*
 * Lists the advert adapter classes in one constant array and searches it by configuration name or
 * by code. ADMgr takes both ways in: the names come from its JSON configuration, the codes from
 * callers that hold only a number. A search gives a row, and the adapter itself is reached only
 * when the caller runs that row's function. Building or searching the table therefore creates no
 * adapter.
 */
#include "game/ads/ADClassTable.h"

#include <array>

#include "game/ads/ADUnionBannerADMgr.h"
#include "game/ads/ADUnionInterstitialADMgr.h"
#include "game/ads/ADUnionVideoADMgr.h"
#include "game/ads/CSJBannerADMgr.h"
#include "game/ads/CSJFullscreenADMgr.h"
#include "game/ads/CSJInterstitialADMgr.h"
#include "game/ads/CSJNativeADMgr.h"
#include "game/ads/CSJNewInterstitialADMgr.h"
#include "game/ads/CSJRewardADMgr.h"
#include "game/ads/DYAdapters.h"
#include "game/ads/FBAdapters.h"
#include "game/ads/GADAdapters.h"
#include "game/ads/GDTBannerADMgr.h"
#include "game/ads/GDTFullScreenADMgr.h"
#include "game/ads/GDTInterADMgr.h"
#include "game/ads/GDTRewardADMgr.h"
#include "game/ads/HuaweiBannerADMgr.h"
#include "game/ads/HuaweiInterstitialADMgr.h"
#include "game/ads/HuaweiRewardADMgr.h"
#include "game/ads/HuaweiSplashADMgr.h"
#include "game/ads/KSFullScreenADMgr.h"
#include "game/ads/KSInterstitialADMgr.h"
#include "game/ads/KSRewardADMgr.h"
#include "game/ads/LGFullscreenADMgr.h"
#include "game/ads/LGRewardADMgr.h"
#include "game/ads/MetaAdBannerADMgr.h"
#include "game/ads/MetaAdFullscreenMgr.h"
#include "game/ads/MetaAdInterstitialADMgr.h"
#include "game/ads/MetaAdVideoADMgr.h"
#include "game/ads/WXAdapters.h"
#include "game/ads/XMBannerADMgr.h"
#include "game/ads/XMInterstitialADMgr.h"
#include "game/ads/XMNativeADMgr.h"
#include "game/ads/XMVideoADMgr.h"

namespace {

// Gives the classes' differently typed Instance functions one common signature, so that their
// addresses fit the same table column. The conversion to IADManager* needs the full class
// definition, which is why each adapter's header is included above.
template <class T> IADManager* InstanceOf() {
    return T::Instance();
}

using E = EADSDKType;
// The size is written out and must grow with the rows: a 43rd row under 42 does not compile, while
// a size larger than the list leaves blank rows with an empty name and a null Instance. Names are
// configuration keys and need not resemble their code: "XMVideoADMgr" stands for XMReward, and
// "HuaweiBannerADMgr" for HuaWeiBanner. Changing a name makes configurations that use the old one
// miss the row.
const std::array<ADClassEntry, 42> CLASSES = {{
    {"GADReward", E::GADReward, &InstanceOf<GADReward>},
    {"GADInterstitial", E::GADInterstitial, &InstanceOf<GADInterstitial>},
    {"GADBanner", E::GADBanner, &InstanceOf<GADBanner>},
    {"LGRewardADMgr", E::LGReward, &InstanceOf<LGRewardADMgr>},
    {"LGFullscreenADMgr", E::LGFullscreen, &InstanceOf<LGFullscreenADMgr>},
    {"FBReward", E::FBReward, &InstanceOf<FBReward>},
    {"FBInterstitial", E::FBInterstitial, &InstanceOf<FBInterstitial>},
    {"FBBanner", E::FBBanner, &InstanceOf<FBBanner>},
    {"CSJRewardADMgr", E::CSJReward, &InstanceOf<CSJRewardADMgr>},
    {"CSJFullscreenADMgr", E::CSJFullscreen, &InstanceOf<CSJFullscreenADMgr>},
    {"CSJBannerADMgr", E::CSJBanner, &InstanceOf<CSJBannerADMgr>},
    {"CSJInterstitialADMgr", E::CSJInterstitial, &InstanceOf<CSJInterstitialADMgr>},
    {"CSJNewInterstitialADMgr", E::CSJNewInterstitial, &InstanceOf<CSJNewInterstitialADMgr>},
    {"CSJNativeADMgr", E::CSJNative, &InstanceOf<CSJNativeADMgr>},
    {"ADUnionInterstitialADMgr", E::ADUnionInter, &InstanceOf<ADUnionInterstitialADMgr>},
    {"ADUnionVideoADMgr", E::ADUnionVideo, &InstanceOf<ADUnionVideoADMgr>},
    {"ADUnionBannerADMgr", E::ADUnionBanner, &InstanceOf<ADUnionBannerADMgr>},
    {"GDTRewardADMgr", E::GDTReward, &InstanceOf<GDTRewardADMgr>},
    {"GDTInterADMgr", E::GDTInter, &InstanceOf<GDTInterADMgr>},
    {"GDTBannerADMgr", E::GDTBanner, &InstanceOf<GDTBannerADMgr>},
    {"GDTFullScreenADMgr", E::GDTFullScreen, &InstanceOf<GDTFullScreenADMgr>},
    {"MetaAdInterstitialADMgr", E::MetaAdInter, &InstanceOf<MetaAdInterstitialADMgr>},
    {"MetaAdVideoADMgr", E::MetaAdVideo, &InstanceOf<MetaAdVideoADMgr>},
    {"MetaAdBannerADMgr", E::MetaAdBanner, &InstanceOf<MetaAdBannerADMgr>},
    {"MetaAdFullscreenMgr", E::MetaAdFull, &InstanceOf<MetaAdFullscreenMgr>},
    {"KSRewardADMgr", E::KSReward, &InstanceOf<KSRewardADMgr>},
    {"KSInterstitialADMgr", E::KSInterstitial, &InstanceOf<KSInterstitialADMgr>},
    {"KSFullScreenADMgr", E::KSFullScreen, &InstanceOf<KSFullScreenADMgr>},
    {"HuaweiBannerADMgr", E::HuaWeiBanner, &InstanceOf<HuaweiBannerADMgr>},
    {"HuaweiInterstitialADMgr", E::HuaWeiInter, &InstanceOf<HuaweiInterstitialADMgr>},
    {"HuaweiRewardADMgr", E::HuaWeiReward, &InstanceOf<HuaweiRewardADMgr>},
    {"HuaweiSplashADMgr", E::HuaWeiSplash, &InstanceOf<HuaweiSplashADMgr>},
    {"XMBannerADMgr", E::XMBanner, &InstanceOf<XMBannerADMgr>},
    {"XMInterstitialADMgr", E::XMInter, &InstanceOf<XMInterstitialADMgr>},
    {"XMVideoADMgr", E::XMReward, &InstanceOf<XMVideoADMgr>},
    {"XMNativeADMgr", E::XMNative, &InstanceOf<XMNativeADMgr>},
    {"WXBanner", E::WXBanner, &InstanceOf<WXBanner>},
    {"WXInterstitial", E::WXInterstitial, &InstanceOf<WXInterstitial>},
    {"WXReward", E::WXReward, &InstanceOf<WXReward>},
    {"DYBanner", E::DYBanner, &InstanceOf<DYBanner>},
    {"DYInterstitial", E::DYInterstitial, &InstanceOf<DYInterstitial>},
    {"DYReward", E::DYReward, &InstanceOf<DYReward>},
}};

} // namespace

// A view of the static array, not a copy, so it stays valid after the call.
std::span<const ADClassEntry> ADClassTable::All() {
    return CLASSES;
}

// Compares the whole name with its case, so "gadreward" does not find "GADReward". The pointer
// leads into the static table; the caller neither frees it nor needs to copy the row.
const ADClassEntry* ADClassTable::FindByName(std::string_view name) {
    for (const ADClassEntry& e : CLASSES)
        if (e.Name == name) return &e;
    // An ordinary result for ADMgr, whose configuration also holds fields that name no adapter.
    return nullptr;
}

// Stops at the first row with the code, so codes must stay unique: a second row with the same code
// could be found only by name.
const ADClassEntry* ADClassTable::FindByCode(EADSDKType code) {
    for (const ADClassEntry& e : CLASSES)
        if (e.Code == code) return &e;
    // Reached for a number cast to the enum that matches no row.
    return nullptr;
}
