/*
 * Turns advert codes into their member names for logs and event names. One constant table pairs
 * each code with its name, and EADSDKTypeName searches it. EADSDKTypeToString builds on that
 * search and falls back to the number, so it always has some text to return.
 */
#include "game/ads/EADSDKType.h"

#include <array>
#include <utility>

namespace {

using Row = std::pair<EADSDKType, std::string_view>;
// The size is written out by hand and has to grow with the enum: a row too many does not compile,
// while a row too few leaves a last entry with code 0 and an empty name.
constexpr std::array<Row, 46> MEMBERS = {{
    {EADSDKType::None, "None"},
    {EADSDKType::GADReward, "GADReward"},
    {EADSDKType::GADInterstitial, "GADInterstitial"},
    {EADSDKType::GADBanner, "GADBanner"},
    {EADSDKType::LGReward, "LGReward"},
    {EADSDKType::LGFullscreen, "LGFullscreen"},
    {EADSDKType::FBReward, "FBReward"},
    {EADSDKType::FBInterstitial, "FBInterstitial"},
    {EADSDKType::FBBanner, "FBBanner"},
    {EADSDKType::CSJReward, "CSJReward"},
    {EADSDKType::CSJFullscreen, "CSJFullscreen"},
    {EADSDKType::CSJBanner, "CSJBanner"},
    {EADSDKType::CSJInterstitial, "CSJInterstitial"},
    {EADSDKType::CSJNewInterstitial, "CSJNewInterstitial"},
    {EADSDKType::CSJNative, "CSJNative"},
    {EADSDKType::ADUnionInter, "ADUnionInter"},
    {EADSDKType::ADUnionVideo, "ADUnionVideo"},
    {EADSDKType::ADUnionBanner, "ADUnionBanner"},
    {EADSDKType::IronSourceInterstitial, "IronSourceInterstitial"},
    {EADSDKType::IronSourceVideo, "IronSourceVideo"},
    {EADSDKType::GDTReward, "GDTReward"},
    {EADSDKType::GDTInter, "GDTInter"},
    {EADSDKType::GDTBanner, "GDTBanner"},
    {EADSDKType::GDTFullScreen, "GDTFullScreen"},
    {EADSDKType::MetaAdInter, "MetaAdInter"},
    {EADSDKType::MetaAdVideo, "MetaAdVideo"},
    {EADSDKType::MetaAdBanner, "MetaAdBanner"},
    {EADSDKType::MetaAdFull, "MetaAdFull"},
    {EADSDKType::KSReward, "KSReward"},
    {EADSDKType::KSInterstitial, "KSInterstitial"},
    {EADSDKType::KSFullScreen, "KSFullScreen"},
    {EADSDKType::HuaWeiBanner, "HuaWeiBanner"},
    {EADSDKType::HuaWeiInter, "HuaWeiInter"},
    {EADSDKType::HuaWeiReward, "HuaWeiReward"},
    {EADSDKType::HuaWeiSplash, "HuaWeiSplash"},
    {EADSDKType::XMBanner, "XMBanner"},
    {EADSDKType::XMInter, "XMInter"},
    {EADSDKType::XMReward, "XMReward"},
    {EADSDKType::XMNative, "XMNative"},
    {EADSDKType::XMSplash, "XMSplash"},
    {EADSDKType::WXBanner, "WXBanner"},
    {EADSDKType::WXInterstitial, "WXInterstitial"},
    {EADSDKType::WXReward, "WXReward"},
    {EADSDKType::DYBanner, "DYBanner"},
    {EADSDKType::DYInterstitial, "DYInterstitial"},
    {EADSDKType::DYReward, "DYReward"},
}};

} // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view EADSDKTypeName(EADSDKType type) {
    for (const Row& r : MEMBERS)
        if (r.first == type) return r.second;
    // A number without a row ends here: 407, cast to the enum, gives an empty view.
    return {};
}

// An empty name is the sign for "no member", so no row may carry one. For example, 401 gives
// "CSJReward", -1 gives "None" and 407 gives "407".
std::string EADSDKTypeToString(EADSDKType type) {
    const std::string_view name = EADSDKTypeName(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}
