/*
 * Checks the FB, GAD, DY and WX adapters, which make no calls to the Android bridge. They still
 * register with the manager, take keys and unit ids from the configuration and turn messages into
 * events. The first test covers FB and GAD, which never have an advert to show. The second covers
 * the DY and WX messages, including the DY rewarded flag that pays at the close. The last sets
 * each adapter's loaded flag by hand and compares what the cache test and the show make of it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/ads/DYAdapters.h"
#include "game/ads/FBAdapters.h"
#include "game/ads/GADAdapters.h"
#include "game/ads/WXAdapters.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

class PlaceholderFamilyTest : public FamilyTest {};

TEST_F(PlaceholderFamilyTest, FbAndGadTakeTheirKeysAndNeverHaveAnAdvert) {
    zv::Log::Capture log;
    // An empty object is enough to register an adapter; it then keeps its built-in key and id.
    Mgr->InitSDK(R"({"FBReward":{"SetAPPKEY":"fb-app","SetPOSID":"f1"},"FBInterstitial":{},"FBBanner":{},)"
                 R"("GADReward":{"SetAPPKEY":"9876","SetPOSID":"g1"},"GADInterstitial":{},"GADBanner":{}})");
    // The codes follow the order of the configuration and not their numeric order, so the 300s
    // come before the 100s.
    EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{301, 302, 303, 101, 102, 103}));
    EXPECT_EQ(GADReward::Instance()->APPKey, "9876");
    EXPECT_EQ(GADReward::Instance()->PosID, "g1");
    EXPECT_EQ(GADBanner::Instance()->APPKey, "test-app-id") << "a placeholder until configured";
    for (int code : {301, 302, 303, 101, 102, 103}) {
        EXPECT_FALSE(ADMgr::HasCahced(code)) << code;
        EXPECT_FALSE(ADMgr::ShowADByADType(code)) << code;
    }
    FBReward::Instance()->ADLoad("u", true);
    // A reload logs the budget and then takes one off, so the line reads 5 while 4 is left.
    EXPECT_EQ(FBReward::Instance()->m_WhenLoadFailTimes, 4);
    EXPECT_EQ(log.Count("ADLoad Times:5 Name:FBReward"), 1u);
    EXPECT_TRUE(Sim.Calls().Records().empty()) << "no bridge behind them";

    const auto reward = &CompletedFlag<FBReward>;
    const auto banner = &CompletedFlag<FBBanner>;
    // The FB events carry fixed texts, and the code 1001 does not appear in them; it turns up in
    // the log checked below. A completion leaves the flag false here, so the close files no
    // request.
    RunTable({
        {"FBBanner", 303, Send("OnADLoadFail", "1001"), {"OnADLoadFail(303,AD load Fail)"}, banner, false, 0},
        {"FBBanner",
         303,
         WithoutReload<FBBanner>(Send("OnADLoadFail", "1002")),
         {"OnADLoadFail(303,AD load Fail)"},
         banner,
         false,
         0},
        {"FBReward", 301, Send("OnADLoadOk"), {"OnADLoadOk(301,AD Load OK)"}, reward, false, 0},
        {"FBReward", 301, Send("OnADShow"), {"OnADShow(301,AD Show)"}, reward, false, 0},
        {"FBReward", 301, Send("OnADClick"), {"OnADClicked(301,AD Click)"}, reward, false, 0},
        {"FBReward", 301, Send("OnADComplete"), {"OnADComplete(301,AD Complete)"}, reward, false, 0},
        {"FBReward", 301, Send("OnADClose"), {"OnADClose(301,AD Close)"}, reward, false, 0},
        {"GADReward", 101, Send("OnADComplete"), {}, reward, false, 0}, // GAD has no messages
    });
    // The text contains a full-width colon (U+FF1A), written as an escape; an ASCII colon would
    // not match.
    EXPECT_EQ(log.Count("FBBannerload Fail\uff1a1001"), 1u);
}

TEST_F(PlaceholderFamilyTest, DyAndWxEntryPointsBecomeTheirEventsOrNone) {
    Mgr->InitSDK(R"({"DYBanner":{},"DYInterstitial":{},"DYReward":{"SetAPPKEY":"dy-app"},)"
                 R"("WXBanner":{},"WXInterstitial":{},"WXReward":{"SetPOSID":"wx-unit"}})");
    EXPECT_TRUE(Sim.Calls().Records().empty());
    EXPECT_EQ(WXReward::Instance()->ADUINTID, "wx-unit");
    EXPECT_EQ(WXBanner::Instance()->ADUINTID, "test-banner-unit-id");
    EXPECT_TRUE(DYBanner::Instance()->m_IsDebug) << "in a release build too";

    const auto dyBanner = &CompletedFlag<DYBanner>;
    const auto dyReward = &CompletedFlag<DYReward>;
    const auto wxBanner = &CompletedFlag<WXBanner>;
    const auto wxInter = &CompletedFlag<WXInterstitial>;
    zv::Log::Capture log;
    // The DYReward rows depend on their order: the completion leaves the flag true with no
    // request, and the close after it clears the flag and files one. OnADLoadOk raises an event
    // for DYBanner and WXInterstitial but none for the two rewarded adapters.
    RunTable({
        {"DYBanner", 1301, Send("OnADLoadOk"), {"OnADLoadOk(1301,ADVIDEO_LOAD_SUCCESS)"}, dyBanner, false, 0},
        {"DYBanner",
         1301,
         Send("OnBannerLoaded"),
         {"OnADLoadOk(1301,ADVIDEO_LOAD_SUCCESS)"},
         dyBanner,
         false,
         0},
        {"DYBanner",
         1301,
         Send("OnADLoadFail", "e1"),
         {"OnADLoadFail(1301,ADVideoLoadFail)"},
         dyBanner,
         false,
         0},
        {"DYBanner", 1301, WithoutReload<DYBanner>(Send("OnADLoadFail", "e2")), {}, dyBanner, false, 0},
        {"DYBanner", 1301, Send("OnADClicked"), {}, dyBanner, false, 0},
        {"DYReward", 1303, Send("OnADLoadOk"), {}, dyReward, false, 0},
        {"DYReward", 1303, Send("OnADShow"), {"OnADShow(1303,ADVIDEO_SHOW)"}, dyReward, false, 0},
        {"DYReward", 1303, Send("OnADComplete"), {"OnADComplete(1303,ADVideoComplete)"}, dyReward, true, 0},
        {"DYReward", 1303, Send("OnADClose"), {"OnADClose(1303,ADVIDEO_CLOSE)"}, dyReward, false, 1},
        {"WXBanner",
         1201,
         Send("OnADLoadFail", "e3"),
         {"OnADLoadFail(1201,ADVideoLoadFail)"},
         wxBanner,
         false,
         0},
        {"WXInterstitial",
         1202,
         Send("OnADLoadOk"),
         {"OnADLoadOk(1202,ADVIDEO_LOAD_SUCCESS)"},
         wxInter,
         false,
         0},
        {"WXReward", 1203, Send("OnADLoadOk"), {}, &CompletedFlag<WXReward>, false, 0},
    });
    EXPECT_EQ(log.Count("Banner Load Fail e3"), 1u);

    // The banner's error entry takes two arguments: only code reaches it.
    Events.clear();
    DYBanner::Instance()->OnAdError(7, "no fill");
    EXPECT_EQ(log.Count("DYBanner OnAdError ID:7, text:no fill"), 1u);
    // The event is the same as for a failed load message; the error number and text go to the log
    // alone. No frame is needed because the method is called directly.
    EXPECT_EQ(Events, (Strings{"OnADLoadFail(1301,ADVideoLoadFail)"}));
}

TEST_F(PlaceholderFamilyTest, WhatTheCacheTestAndTheShowOfEachPlaceholderAnswer) {
    Mgr->InitSDK(R"({"DYBanner":{},"DYInterstitial":{},"DYReward":{},"WXBanner":{},"WXInterstitial":{}})");
    Frames(1);
    // The rewarded placeholder's first load leaves it cached for good; its show does nothing.
    EXPECT_TRUE(DYReward::Instance()->HasCached());
    // Drops whatever the setup reported, before the show is tried.
    Events.clear();
    EXPECT_FALSE(DYReward::Instance()->ADShow());
    EXPECT_TRUE(DYReward::Instance()->HasCached());

    // Loaded points at the adapter's own flag, so the loop can set it and see it change through
    // one type. CachedWhenLoaded and Shows are separate because the two answers can differ:
    // DYInterstitial reports nothing cached and yet its show returns true.
    struct Case {
        IADManager* Adapter;
        bool* Loaded;
        bool CachedWhenLoaded;
        bool Shows;
        Strings Events;
    } cases[] = {
        {DYBanner::Instance(), &DYBanner::Instance()->isLoaded, true, false, {"OnADShow(1301,ADVIDEO_SHOW)"}},
        // Never cached, but a show with the flag set counts as shown, once.
        {DYInterstitial::Instance(),
         &DYInterstitial::Instance()->isLoaded,
         false,
         true,
         {"OnADShow(1302,ADVIDEO_SHOW)"}},
        {WXBanner::Instance(), &WXBanner::Instance()->isLoaded, true, false, {}},
        {WXInterstitial::Instance(),
         &WXInterstitial::Instance()->isLoaded,
         true,
         true,
         {"OnADShow(1202,ADVIDEO_SHOW)"}},
    };
    // The cache test must come before the show, since the show clears the flag. DYBanner goes
    // true, cached, then a show that returns false but still reports OnADShow, and ends with the
    // flag false.
    for (Case& c : cases) {
        const std::string name = c.Adapter->AdapterName();
        *c.Loaded = true;
        EXPECT_EQ(c.Adapter->HasCached(), c.CachedWhenLoaded) << name;
        Events.clear();
        EXPECT_EQ(c.Adapter->ADShow(), c.Shows) << name;
        EXPECT_EQ(Events, c.Events) << name;
        EXPECT_FALSE(*c.Loaded) << name << ": a show uses the advert up";
        Events.clear();
        // With the flag now cleared, a second show has nothing to use and must neither succeed nor
        // report again.
        EXPECT_FALSE(c.Adapter->ADShow()) << name;
        EXPECT_TRUE(Events.empty()) << name;
    }
}

} // namespace
} // namespace ads_test
