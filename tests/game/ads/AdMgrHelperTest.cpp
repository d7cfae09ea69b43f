#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/store/Store.h"
#include "game/ads/AdMgrHelper.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/Reporter.h"
#include "tests/game/ads/AdsRig.h"

namespace ads_test {
namespace {

using Strings = std::vector<std::string>;

constexpr std::int64_t START_MS = 1'800'000'000'000; // the wall clock at start-up

// The policy over the manager and the simulated networks: the wall clock held at START_MS
// until a test moves it, an in-memory store, and every analytics event recorded in order.
class AdMgrHelperTest : public AdsRig {
protected:
    void SetUp() override {
        zv::Store::Instance().Close();
        zv::Store::Instance().OpenInMemory();
        zv::Device::SetUtcNowOverride(START_MS);
        Reporter::SetSink([this](std::string_view ev, std::string_view) { Analytics.emplace_back(ev); });
        AdsRig::SetUp();
    }
    void TearDown() override {
        AdsRig::TearDown();
        Reporter::SetSink({});
        zv::Device::SetUtcNowOverride(std::nullopt);
        ClientStaticConfig::ResetInstance();
        zv::Store::Instance().Close();
    }
    static ClientStaticConfig& Config() { return *ClientStaticConfig::Instance(); }
    static void At(std::int64_t secondsAfterStart) {
        zv::Device::SetUtcNowOverride(START_MS + secondsAfterStart * 1000);
    }
    static int Watched() { return zv::Store::Instance().GetInt("WatchRewardProgress", 0); }
    std::size_t CallCount() { return Sim.Calls().Records().size(); }

    Strings Analytics;
};

TEST_F(AdMgrHelperTest, TheFirstKnownKeyDecidesAndACompletedRewardPaysOnce) {
    Sim.Gdt().SetFill("GDTRewardADMgr", false, "5004");
    Mgr->InitSDK(R"({"GDTRewardADMgr":{"SetPOSID":"g1"},"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    Frames(90); // the preload's retries are spent
    Config().OrderADReward = {"XYZ", "GDT", "CSJ"};
    Sim.Calls().Clear();
    Analytics.clear();
    int paid = 0, failed = 0;
    EXPECT_FALSE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    const Strings gdtLoads = CallsOf("loadRewardAd");
    ASSERT_FALSE(gdtLoads.empty());
    const std::string id = gdtLoads.front().substr(gdtLoads.front().find(", ") + 3);
    const int n = std::stoi(id);
    EXPECT_TRUE(n >= 1 && n <= 9'999'999) << id;
    EXPECT_EQ(Sim.Calls().Count("hasCachedFinished", "com.wenlo.csjsdk.CSJAdBridge"), 0u);
    EXPECT_EQ(Sim.Calls().Count("showAd"), 0u);
    Frames(90); // the fresh load fails, and so do its budgeted reloads
    for (const std::string& ev : Analytics)
        EXPECT_EQ(ev, "ev_ADReward_GDTReward_LoadFail");
    EXPECT_EQ(Analytics.size(), 5u);

    // CSJ first: cached since its preload, so it shows.
    Config().OrderADReward = {"XYZ", "CSJ", "GDT"};
    Analytics.clear();
    std::size_t loadsBeforePayout = 0;
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] {
        ++paid;
        loadsBeforePayout = Sim.Calls().Count("loadAd");
        EXPECT_EQ(Watched(), 1);
        EXPECT_EQ(Analytics.back(), "ev_ADReward_CSJReward_Show") << "the completion is reported after";
    }));
    EXPECT_EQ(Analytics, (Strings{"ev_ADReward_CSJReward_Request"}));
    const std::size_t loadsBeforeShow = Sim.Calls().Count("loadAd");
    EXPECT_EQ(Watched(), 0);
    Frames(70); // the headless viewer watches to the end
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(loadsBeforePayout, loadsBeforeShow + 1) << "the fresh reload comes first";
    EXPECT_EQ(Analytics, (Strings{"ev_ADReward_CSJReward_Request", "ev_ADReward_CSJReward_Show",
                                  "ev_ADReward_CSJReward_Complete", "ev_ADReward_CSJReward_Close"}));

    // A second completion message, and one without any show, pay nothing.
    Sim.Inject("CSJRewardADMgr", "TTADVideoComplete");
    Frames(1);
    Sim.Gdt().SetFill("GDTRewardADMgr", true);
    Config().OrderADReward = {"GDT"};
    EXPECT_FALSE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    Sim.Inject("GDTRewardADMgr", "OnADComplete");
    Frames(1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Watched(), 1);
}

TEST_F(AdMgrHelperTest, IntervalGates) {
    Mgr->InitSDK(R"({"GDTInterADMgr":{"SetPOSID":"i1"}})");
    UntilLoaded();
    Config().OrderADFullScreen = {"GDT"};
    Config().OrderADInterstitial = {"GDT"};
    struct Step {
        std::int64_t At;
        int Kind;
        int TestAD;
        bool Passes;
        std::int64_t StampAfter; // full-screen's
    } steps[] = {
        {59, 2, 0, false, 0},        // refused before any adapter call
        {60, 2, 0, true, 60},        // passes and stamps, advert or not
        {119, 2, 0, false, 60},      //
        {119, 2, 1, true, 60},       // the test switch lifts every interval and stamps nothing
        {120, 2, 0, true, 120},      //
        {-3480, 2, 0, false, -3480}, // the clock set back an hour: the stamp follows it back
        {-3421, 2, 0, false, -3480}, //
        {-3420, 2, 0, true, -3420},  // one interval after the set-back
        {-3420, 3, 0, true, -3420},  // a rewarded request has no interval
        {-3420, 7, 0, false, -3420}, // nor does any kind beyond the six
    };
    for (const Step& s : steps) {
        At(s.At);
        Config().TestAD = s.TestAD;
        const std::size_t calls = CallCount();
        EXPECT_EQ(AdMgrHelper::Timewait(s.Kind), s.Passes) << s.At;
        EXPECT_EQ(AdMgrHelper::timeFullStamp - START_MS / 1000, s.StampAfter) << s.At;
        EXPECT_EQ(CallCount(), calls) << "the gate asks no adapter";
    }
    // Through ShowAD: a refused request makes no call at all; a passing one shows.
    At(-3419);
    Config().TestAD = 0;
    std::size_t calls = CallCount();
    EXPECT_FALSE(AdMgrHelper::ShowAD(2));
    EXPECT_EQ(CallCount(), calls);
    At(-3360);
    EXPECT_TRUE(AdMgrHelper::ShowAD(2));
    EXPECT_EQ(Sim.Calls().Count("showInter"), 1u);
}

TEST_F(AdMgrHelperTest, WhatShowsNothingKeepsThePendingReward) {
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"GDTInterADMgr":{"SetPOSID":"i1"},)"
                 R"("GDTRewardADMgr":{"SetPOSID":"g1"}})");
    UntilLoaded();
    Config().OrderADReward = {"CSJ"};
    Config().OrderADInterstitial = {"GDT"};
    Config().TestAD = 1;
    int paid = 0, failed = 0;
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    // While it plays: a forced advert switched off, and an interstitial that completes.
    EXPECT_FALSE(AdMgrHelper::ShowAD(0, {}, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    Sim.Inject("GDTInterADMgr", "OnADComplete");
    Sim.Inject("GDTRewardADMgr", "OnADComplete"); // a rewarded code, but not the one shown
    Frames(1);
    EXPECT_EQ(paid, 0);
    Frames(70);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(AdMgrHelper::mSuccessCall);
}

TEST_F(AdMgrHelperTest, BridgeErrorsNeverReachTheCaller) {
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    UntilLoaded();
    Config().OrderADReward = {"CSJ"};
    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "showAd", "java.lang.IllegalStateException: busy"));
    zv::Log::Capture log;
    int paid = 0, failed = 0;
    EXPECT_FALSE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(log.Count("CSJRewardADMgr ADShow Error:java.lang.IllegalStateException: busy"), 1u);
    EXPECT_EQ(failed, 1);

    Sim.Csj().Class()->ClearOverrides("showAd");
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "loadAd", "no thread"));
    Frames(70);
    EXPECT_EQ(log.Count("CSJRewardADMgr ADLoad Error: no thread"), 1u);
    EXPECT_EQ(paid, 1) << "the reload failed, the reward is paid all the same";
}

TEST_F(AdMgrHelperTest, AnArmedBannerGateWaitsForItsIntervalAndASceneChange) {
    Config().MetaBannerADInterVal = 30;
    EXPECT_TRUE(AdMgrHelper::Timewait(1)) << "not armed";
    AdMgrHelper::OnAdClose(EADSDKType::MetaAdBanner, "");
    EXPECT_TRUE(AdMgrHelper::closeBanner);
    At(40);
    EXPECT_FALSE(AdMgrHelper::Timewait(1)) << "no scene change yet";
    zv::SceneManager::SetActiveScene(zv::SceneManager::CreateScene("GameLevel"));
    At(20);
    EXPECT_FALSE(AdMgrHelper::Timewait(1)) << "changed, but within the interval";
    At(40);
    EXPECT_TRUE(AdMgrHelper::Timewait(1));
    EXPECT_FALSE(AdMgrHelper::closeBanner);
    EXPECT_EQ(AdMgrHelper::timeBannerStamp - START_MS / 1000, 40);
}

TEST(AdMgrHelperAnalytics, EventNamesByKindAndNoneForGadOrUnsortedCodes) {
    Strings sent;
    Reporter::SetSink([&](std::string_view ev, std::string_view label) {
        EXPECT_TRUE(label.empty());
        sent.emplace_back(ev);
    });
    struct Case {
        EADSDKType Code;
        const char* Action;
        const char* Event; // empty: nothing sent
    } cases[] = {
        {EADSDKType::CSJReward, "Complete", "ev_ADReward_CSJReward_Complete"},
        {EADSDKType::MetaAdInter, "LoadFail", "ev_ADInter_MetaAdInter_LoadFail"},
        {EADSDKType::MetaAdBanner, "Close", "ev_ADBanner_MetaAdBanner_Close"},
        {EADSDKType::KSFullScreen, "Show", "ev_ADFullScreen_KSFullScreen_Show"},
        {EADSDKType::XMNative, "Click", "ev_ADNative_XMNative_Click"},
        {EADSDKType::HuaWeiSplash, "Request", "ev_ADSplash_HuaWeiSplash_Request"},
        {EADSDKType::GADReward, "Complete", ""},
        {EADSDKType::CSJNewInterstitial, "Show", ""},
        {EADSDKType::GDTFullScreen, "Show", ""},
        {EADSDKType::CSJNative, "Show", ""},
    };
    for (const Case& c : cases) {
        sent.clear();
        AdMgrHelper::DottingReport(c.Code, c.Action);
        EXPECT_EQ(sent, std::string(c.Event).empty() ? Strings{} : Strings{c.Event}) << c.Event;
    }
    Reporter::SetSink({});
}

} // namespace
} // namespace ads_test
