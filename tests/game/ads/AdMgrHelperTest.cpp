/*
 * Tests the policy that decides which network shows an advert: ShowAD takes a kind, checks the
 * interval gate for it, walks the configured order of network keys and asks the chosen adapter.
 * Success and failure callbacks are held by the helper until the adapter's events come back
 * through the manager, and analytics events are sent along the way. Interval stamps, pending
 * callbacks, the configuration and the store are static state, so the fixture sets them up afresh
 * and tests must restore what they change midway. Time has two sources here: frames move the
 * simulated networks, while the overridden wall clock moves the intervals.
 */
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
    // The store, the clock and the analytics sink are in place before the rig starts, so whatever
    // it creates already sees them.
    void SetUp() override {
        zv::Store::Instance().Close();
        zv::Store::Instance().OpenInMemory();
        zv::Device::SetUtcNowOverride(START_MS);
        Reporter::SetSink([this](std::string_view ev, std::string_view) { Analytics.emplace_back(ev); });
        AdsRig::SetUp();
    }
    // The rig goes down first, while its events still have a sink. The sink captures this fixture
    // and must be removed before the fixture dies.
    void TearDown() override {
        AdsRig::TearDown();
        Reporter::SetSink({});
        zv::Device::SetUtcNowOverride(std::nullopt);
        ClientStaticConfig::ResetInstance();
        zv::Store::Instance().Close();
    }
    static ClientStaticConfig& Config() { return *ClientStaticConfig::Instance(); }
    // Takes seconds relative to START_MS and may be negative, which sets the clock back. Only the
    // wall clock moves; no frame passes.
    static void At(std::int64_t secondsAfterStart) {
        zv::Device::SetUtcNowOverride(START_MS + secondsAfterStart * 1000);
    }
    // The stored count of rewarded views, 0 while the key is absent.
    static int Watched() { return zv::Store::Instance().GetInt("WatchRewardProgress", 0); }
    std::size_t CallCount() { return Sim.Calls().Records().size(); }

    Strings Analytics;
};

TEST_F(AdMgrHelperTest, TheFirstKnownKeyDecidesAndACompletedRewardPaysOnce) {
    Sim.Gdt().SetFill("GDTRewardADMgr", false, "5004");
    Mgr->InitSDK(R"({"GDTRewardADMgr":{"SetPOSID":"g1"},"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    Frames(90); // the preload's retries are spent
    // "XYZ" names no network and is passed over. GDT is the first known key, so it alone decides,
    // and CSJ is not tried although it has an advert cached.
    Config().OrderADReward = {"XYZ", "GDT", "CSJ"};
    Sim.Calls().Clear();
    Analytics.clear();
    int paid = 0, failed = 0;
    EXPECT_FALSE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    const Strings gdtLoads = CallsOf("loadRewardAd");
    ASSERT_FALSE(gdtLoads.empty());
    // The recorded arguments read like "g1", "1234567" with their quotes. The offset of 3 skips
    // the comma, the space and the opening quote, and stoi then stops at the closing quote.
    const std::string id = gdtLoads.front().substr(gdtLoads.front().find(", ") + 3);
    const int n = std::stoi(id);
    EXPECT_TRUE(n >= 1 && n <= 9'999'999) << id;
    EXPECT_EQ(Sim.Calls().Count("hasCachedFinished", "com.wenlo.csjsdk.CSJAdBridge"), 0u);
    EXPECT_EQ(Sim.Calls().Count("showAd"), 0u);
    Frames(90); // the fresh load fails, and so do its budgeted reloads
    for (const std::string& ev : Analytics)
        EXPECT_EQ(ev, "ev_ADReward_GDTReward_LoadFail");
    // The fresh load and its four reloads, so the request has restored the budget that the preload
    // had used up.
    EXPECT_EQ(Analytics.size(), 5u);

    // CSJ first: cached since its preload, so it shows.
    Config().OrderADReward = {"XYZ", "CSJ", "GDT"};
    Analytics.clear();
    std::size_t loadsBeforePayout = 0;
    // The checks inside this callback catch the state at the moment of payout: the view is already
    // counted and the reload already asked for, but the Complete event is not yet sent.
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] {
        ++paid;
        loadsBeforePayout = Sim.Calls().Count("loadAd");
        EXPECT_EQ(Watched(), 1);
        EXPECT_EQ(Analytics.back(), "ev_ADReward_CSJReward_Show") << "the completion is reported after";
    }));
    // ShowAD returns as soon as the show is requested. The other three events arrive while frames
    // pass.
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
    // GDT has nothing cached, so the show fails and its success callback must not stay behind.
    // Otherwise the completion injected next would pay for an advert nobody saw.
    EXPECT_FALSE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    Sim.Inject("GDTRewardADMgr", "OnADComplete");
    Frames(1);
    EXPECT_EQ(paid, 1);
    // The stored count moves only with a paid reward, so the two stray completions leave it at 1.
    EXPECT_EQ(Watched(), 1);
}

TEST_F(AdMgrHelperTest, IntervalGates) {
    Mgr->InitSDK(R"({"GDTInterADMgr":{"SetPOSID":"i1"}})");
    UntilLoaded();
    Config().OrderADFullScreen = {"GDT"};
    Config().OrderADInterstitial = {"GDT"};
    // Steps run in order and share one stamp, which begins at 0, and the interval is 60 s. At 119
    // only 59 s have passed since the stamp of 60, so the request is refused; at 120 it passes. A
    // clock that reads earlier than the stamp pulls the stamp back to it, so a set-back costs at
    // most one interval.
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
        // Timewait both tests and stamps, so it is called exactly once a step.
        EXPECT_EQ(AdMgrHelper::Timewait(s.Kind), s.Passes) << s.At;
        // The stamp is kept in whole seconds, hence START_MS / 1000.
        EXPECT_EQ(AdMgrHelper::timeFullStamp - START_MS / 1000, s.StampAfter) << s.At;
        EXPECT_EQ(CallCount(), calls) << "the gate asks no adapter";
    }
    // Through ShowAD: a refused request makes no call at all; a passing one shows.
    At(-3419);
    // The test switch must be off again for the interval to count. The last stamp is -3420, so
    // -3419 is one second in and refused, and -3360 is a full 60 s later and passes.
    Config().TestAD = 0;
    std::size_t calls = CallCount();
    EXPECT_FALSE(AdMgrHelper::ShowAD(2));
    EXPECT_EQ(CallCount(), calls);
    At(-3360);
    EXPECT_TRUE(AdMgrHelper::ShowAD(2));
    // The request is for kind 2, full screen, yet the key GDT leads to the interstitial adapter
    // there, hence showInter.
    EXPECT_EQ(Sim.Calls().Count("showInter"), 1u);
}

TEST_F(AdMgrHelperTest, WhatShowsNothingKeepsThePendingReward) {
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"GDTInterADMgr":{"SetPOSID":"i1"},)"
                 R"("GDTRewardADMgr":{"SetPOSID":"g1"}})");
    UntilLoaded();
    Config().OrderADReward = {"CSJ"};
    Config().OrderADInterstitial = {"GDT"};
    // Lifts the intervals, so that none of the requests below can be refused by the clock.
    Config().TestAD = 1;
    int paid = 0, failed = 0;
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    // While it plays: a forced advert switched off, and an interstitial that completes.
    EXPECT_FALSE(AdMgrHelper::ShowAD(0, {}, [&] { ++failed; }));
    // Kind 0 is refused at once and tells its own caller. The reward pending from the request
    // before it must not be replaced or cleared by that.
    EXPECT_EQ(failed, 1);
    // A completion pays only when it carries the code of the advert being shown. This one is no
    // rewarded code at all.
    Sim.Inject("GDTInterADMgr", "OnADComplete");
    Sim.Inject("GDTRewardADMgr", "OnADComplete"); // a rewarded code, but not the one shown
    Frames(1);
    EXPECT_EQ(paid, 0);
    // Long enough for the CSJ advert to play to its end, which sends the one completion that
    // counts.
    Frames(70);
    EXPECT_EQ(paid, 1);
    // The pending callback is emptied once paid, which is what keeps a later completion from
    // paying again.
    EXPECT_FALSE(AdMgrHelper::mSuccessCall);
}

TEST_F(AdMgrHelperTest, BridgeErrorsNeverReachTheCaller) {
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    UntilLoaded();
    Config().OrderADReward = {"CSJ"};
    // The advert is cached, so the request gets as far as the show call before the bridge throws.
    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "showAd", "java.lang.IllegalStateException: busy"));
    zv::Log::Capture log;
    int paid = 0, failed = 0;
    EXPECT_FALSE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(log.Count("CSJRewardADMgr ADShow Error:java.lang.IllegalStateException: busy"), 1u);
    // An error in the show is turned into a false result and a call of the failure callback, just
    // like an advert that was not there.
    EXPECT_EQ(failed, 1);

    // Takes the fault away again, so that the next show can start.
    Sim.Csj().Class()->ClearOverrides("showAd");
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    // Armed only after the show has begun, so it strikes the reload that the completion asks for,
    // just before the payout.
    ASSERT_TRUE(Sim.ThrowOn("CSJRewardADMgr", "loadAd", "no thread"));
    Frames(70);
    EXPECT_EQ(log.Count("CSJRewardADMgr ADLoad Error: no thread"), 1u);
    EXPECT_EQ(paid, 1) << "the reload failed, the reward is paid all the same";
}

TEST_F(AdMgrHelperTest, AnArmedBannerGateWaitsForItsIntervalAndASceneChange) {
    // Seconds an armed banner gate has to wait after the close that armed it.
    Config().MetaBannerADInterVal = 30;
    EXPECT_TRUE(AdMgrHelper::Timewait(1)) << "not armed";
    // The close of this banner arms the gate by setting closeBanner and notes the time. Until
    // then, kind 1 passes freely.
    AdMgrHelper::OnAdClose(EADSDKType::MetaAdBanner, "");
    EXPECT_TRUE(AdMgrHelper::closeBanner);
    At(40);
    EXPECT_FALSE(AdMgrHelper::Timewait(1)) << "no scene change yet";
    // Meets the second condition. Both must hold together: 40 s without a scene change was
    // refused, and 20 s with one is refused next.
    zv::SceneManager::SetActiveScene(zv::SceneManager::CreateScene("GameLevel"));
    At(20);
    EXPECT_FALSE(AdMgrHelper::Timewait(1)) << "changed, but within the interval";
    At(40);
    EXPECT_TRUE(AdMgrHelper::Timewait(1));
    // Passing disarms the gate, so the next banner request goes through freely until another
    // close. The stamp moves to the time of passing, 40 s.
    EXPECT_FALSE(AdMgrHelper::closeBanner);
    EXPECT_EQ(AdMgrHelper::timeBannerStamp - START_MS / 1000, 40);
}

// For these adapters the show request is itself the load: ShowAD returns true once the load has
// been asked for, and the advert appears when the load answers. A failure can therefore reach the
// caller long after a true result.
TEST_F(AdMgrHelperTest, AKsShowStartsWithoutACacheTestAndTellsOfALoadThatFails) {
    Mgr->InitSDK(R"({"KSRewardADMgr":{"SetPOSID":"k1"},"KSInterstitialADMgr":{"SetPOSID":"k2"},)"
                 R"("KSFullScreenADMgr":{"SetPOSID":"k3"}})");
    Config().OrderADReward = {"KS"};
    Config().OrderADFullScreen = {"KS"};
    Config().OrderADInterstitial = {"KS"};
    Config().TestAD = 1;
    // Drops the calls of the preload, so that the list below holds only what this request made.
    Sim.Calls().Clear();
    Analytics.clear();
    int paid = 0, failed = 0;
    ASSERT_TRUE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(Methods(), (Strings{"LoadRewardAd"})) << "no cache test";
    EXPECT_EQ(Analytics, (Strings{"ev_ADReward_KSReward_Request"}));
    Frames(90); // loaded after 0.2 s, then watched to the end
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);

    // A skip is reported and pays nothing.
    ASSERT_TRUE(Sim.ShowOutcome("KSRewardADMgr", zv::sim::AdOutcome::Skip));
    Analytics.clear();
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    Frames(90);
    EXPECT_EQ(paid, 1);
    // A skip takes the place of the completion, and the close still follows it. The success
    // callback is never run.
    EXPECT_EQ(Analytics, (Strings{"ev_ADReward_KSReward_Request", "ev_ADReward_KSReward_LoadOk",
                                  "ev_ADReward_KSReward_Show", "ev_ADReward_KSReward_Skip",
                                  "ev_ADReward_KSReward_Close"}));

    // The load behind a started show fails: the caller hears of it once.
    ASSERT_TRUE(Sim.NetworkOf("KSRewardADMgr")->SetFill("KSRewardADMgr", false, "40001"));
    // True again, since the outcome of the load is not known yet. The failure callback brings the
    // bad news during the frames below.
    ASSERT_TRUE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    Frames(90);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(paid, 1);

    // The other two kinds, each by its own call.
    EXPECT_TRUE(AdMgrHelper::ShowAD(2));
    EXPECT_TRUE(AdMgrHelper::ShowAD(4));
    // The position shows that each kind reached its own adapter: "k3" for full screen, "k2" for
    // interstitial.
    EXPECT_EQ(CallsOf("LoadFullScreen"), (Strings{R"("k3")"}));
    EXPECT_EQ(CallsOf("LoadInterAd"), (Strings{R"("k2")"}));

    // Not configured, so never bound: nothing starts and the caller is told.
    Restart();
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"}})");
    // KS is a known key, so it decides although it is not configured. CSJ stands behind it with a
    // position of its own and is still not tried.
    Config().OrderADReward = {"KS", "CSJ"};
    failed = 0;
    EXPECT_FALSE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Sim.Calls().Count("LoadRewardAd"), 0u);
}

// Two ways to show within one network: banner and native requests go straight to a load that shows
// by itself, while a rewarded request asks the cache and shows only what is there.
TEST_F(AdMgrHelperTest, XiaomiBannersAndNativeAdvertsShowByTheirLoadAndItsRewardedOnesFromTheCache) {
    Sim.ShowOutcome("XMBannerADMgr", zv::sim::AdOutcome::Silent);
    Sim.ShowOutcome("XMNativeADMgr", zv::sim::AdOutcome::Silent);
    ASSERT_TRUE(Sim.NetworkOf("XMBannerADMgr")->SetFill("XMBannerADMgr", false, "e1"));
    Mgr->InitSDK(R"({"XMBannerADMgr":{"SetPOSID":"x1"},"XMVideoADMgr":{"SetPOSID":"x3"},)"
                 R"("XMNativeADMgr":{"SetPOSID":"x4"}})");
    Frames(120); // the banner's five loads all fail
    // The budget of five is used up here, which sets up the check that a request by the player
    // still loads.
    ASSERT_EQ(Sim.Calls().Count("LoadBannerAd"), 5u);
    Config().OrderADBanner = {"XMI"};
    Config().OrderADNative = {"XMI"};
    Config().OrderADReward = {"XMI"};
    Config().TestAD = 1;
    Sim.Calls().Clear();
    Analytics.clear();
    int failed = 0;
    // The request is the load; a fresh one, so the spent budget does not stop it.
    EXPECT_TRUE(AdMgrHelper::ShowAD(1, {}, [&] { ++failed; }));
    EXPECT_EQ(CallsOf("LoadBannerAd"), (Strings{R"("x1")"}));
    EXPECT_EQ(Analytics, (Strings{"ev_ADBanner_XMBanner_Request"}));
    // The answer to the load comes frames after ShowAD has returned true, and only then is the
    // failure callback run.
    UntilLoaded();
    EXPECT_EQ(failed, 1) << "the banner's load failed before it came on screen";
    Sim.Calls().Clear();
    EXPECT_TRUE(AdMgrHelper::ShowAD(6));
    EXPECT_EQ(Methods(), (Strings{"LoadNativeAd"}));
    EXPECT_EQ(CallsOf("LoadNativeAd"), (Strings{R"("x4", false)"}));
    EXPECT_EQ(Analytics.back(), "ev_ADNative_XMNative_Request");

    int paid = 0;
    Sim.Calls().Clear();
    ASSERT_TRUE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    // The cache is asked first and the show follows at once, with no load in between.
    EXPECT_EQ(Methods(), (Strings{"hasVideoCache", "ShowRewardAd"}));
    Frames(70);
    EXPECT_EQ(paid, 1);

    // Nothing cached: a load is asked for, and nothing is shown.
    ASSERT_TRUE(Sim.SetCached("XMVideoADMgr", false));
    // An unanswered load cannot fill the cache, so the request has to end without a show.
    ASSERT_TRUE(Sim.NeverAnswer("XMVideoADMgr"));
    Sim.Calls().Clear();
    EXPECT_FALSE(AdMgrHelper::ShowAD(3, [&] { ++paid; }));
    EXPECT_EQ(Methods(), (Strings{"hasVideoCache", "LoadReward"}));
}

// The splash kind differs from the rewarded one: a known key with nothing cached does not end the
// walk. It asks for a load and the walk moves on to the next key.
TEST_F(AdMgrHelperTest, TheSplashWalkLoadsAtEachHuaweiKeyUntilOneIsCached) {
    // Set before InitSDK, so that even the preload stays unanswered and the cache is empty for the
    // first request.
    ASSERT_TRUE(Sim.NeverAnswer("HuaweiSplashADMgr"));
    Mgr->InitSDK(R"({"HuaweiSplashADMgr":{"SetPOSID":"h4"}})");
    // The same key twice makes the walk visible: two rounds of a cache query and a load.
    Config().OrderADSplash = {"HUAWEI", "HUAWEI"};
    Sim.Calls().Clear();
    Analytics.clear();
    EXPECT_FALSE(AdMgrHelper::ShowAD(5));
    EXPECT_EQ(Methods(), (Strings{"hasSplashCache", "loadSplashAd", "hasSplashCache", "loadSplashAd"}));
    EXPECT_TRUE(Analytics.empty()) << "a load request is no request to show";

    ASSERT_TRUE(Sim.SetCached("HuaweiSplashADMgr", true));
    // CSJ leads but shows no splash, so the walk passes it and reaches the cached HUAWEI advert.
    Config().OrderADSplash = {"CSJ", "HUAWEI"};
    EXPECT_TRUE(AdMgrHelper::ShowAD(5));
    EXPECT_EQ(Sim.Calls().Count("showSplash"), 1u);
    EXPECT_EQ(Analytics, (Strings{"ev_ADSplash_HuaWeiSplash_Request"}));
}

TEST_F(AdMgrHelperTest, APlaceholderThatNeverShowsIsNoShow) {
    Mgr->InitSDK(R"({"DYReward":{}})");
    Frames(1); // its first load leaves it cached for good
    Config().OrderADReward = {"DY"};
    Analytics.clear();
    Events.clear();
    int paid = 0, failed = 0;
    // The adapter reports a cached advert, so the request is sent to analytics, but its show
    // starts nothing. That has to count as a failure, or the caller would wait for a completion
    // that never comes.
    EXPECT_FALSE(AdMgrHelper::ShowAD(
        3, [&] { ++paid; }, [&] { ++failed; }));
    EXPECT_EQ(failed, 1);
    // Well past the length of a normal advert, to prove that no late event or payout turns up.
    Frames(70);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Analytics, (Strings{"ev_ADReward_DYReward_Request"}));
}

// Each key of the remaining networks under each kind that knows it: the cached advert of the
// right adapter is shown, or the request shows nothing and calls no bridge.
TEST_F(AdMgrHelperTest, EveryNetworkKeyReachesItsOwnAdapter) {
    Mgr->InitSDK(R"({"ADUnionBannerADMgr":{},"ADUnionVideoADMgr":{},"ADUnionInterstitialADMgr":{},)"
                 R"("MetaAdBannerADMgr":{},"MetaAdFullscreenMgr":{},"MetaAdVideoADMgr":{},)"
                 R"("MetaAdInterstitialADMgr":{},"HuaweiBannerADMgr":{},"HuaweiRewardADMgr":{},)"
                 R"("HuaweiInterstitialADMgr":{},"FBReward":{},"FBBanner":{},"FBInterstitial":{},)"
                 R"("GADReward":{},"GADBanner":{},"GADInterstitial":{},"WXBanner":{},"WXReward":{},)"
                 R"("WXInterstitial":{},"DYBanner":{},"DYInterstitial":{}})");
    UntilLoaded();
    // Without the test switch, the intervals of the full-screen and interstitial kinds would
    // refuse requests made this close together.
    Config().TestAD = 1;
    constexpr const char* UNION = "com.wenlo.adunion.AdUnionBridge";
    constexpr const char* META = "com.wenlo.metaad.MetaAdBridge";
    constexpr const char* HW = "com.wenlo.hwad.HuaweiADBridge";
    // One request each: a key, the kind it is asked under, and the bridge call and analytics event
    // expected. M4399 under kind 4 shows an advert but sends no event, so the two are checked
    // separately.
    struct Case {
        const char* Key;
        int Kind;
        const char* Bridge; // null: nothing is shown
        const char* Show;
        const char* Request; // empty: the code sends no analytics
    } cases[] = {
        {"M4399", 1, UNION, "adShowBanner", "ev_ADBanner_ADUnionBanner_Request"},
        {"M4399", 3, UNION, "adShowVideoAd", "ev_ADReward_ADUnionVideo_Request"},
        {"M4399", 4, UNION, "adShowInterstitialAd", ""},
        {"M233", 1, META, "adShowBannerAd", "ev_ADBanner_MetaAdBanner_Request"},
        {"M233", 2, META, "adShowFullAd", "ev_ADFullScreen_MetaAdFull_Request"},
        {"M233", 3, META, "adShowVideoAd", "ev_ADReward_MetaAdVideo_Request"},
        {"M233", 4, META, "adShowInterAd", "ev_ADInter_MetaAdInter_Request"},
        {"HUAWEI", 1, HW, "showBanner", "ev_ADBanner_HuaWeiBanner_Request"},
        {"HUAWEI", 3, HW, "showReward", "ev_ADReward_HuaWeiReward_Request"},
        {"HUAWEI", 4, HW, "showInter", "ev_ADInter_HuaWeiInter_Request"},
        {"FB", 1, nullptr, "", ""},
        {"FB", 3, nullptr, "", ""},
        {"FB", 4, nullptr, "", ""},
        {"GAD", 1, nullptr, "", ""},
        {"GAD", 3, nullptr, "", ""},
        {"GAD", 4, nullptr, "", ""},
        {"WX", 1, nullptr, "", ""},
        {"WX", 3, nullptr, "", ""},
        {"WX", 4, nullptr, "", ""},
        {"DY", 1, nullptr, "", ""},
        {"DY", 4, nullptr, "", ""},
    };
    ClientStaticConfig& config = Config();
    // Indexed by kind: 1 banner, 2 full screen, 3 rewarded, 4 interstitial. Kind 0 has no order,
    // so its slot is null and must not be used by a case.
    std::vector<std::string>* orders[] = {nullptr, &config.OrderADBanner, &config.OrderADFullScreen,
                                          &config.OrderADReward, &config.OrderADInterstitial};
    for (const Case& c : cases) {
        const std::string where = std::string(c.Key) + " kind " + std::to_string(c.Kind);
        *orders[c.Kind] = {c.Key};
        // Calls and analytics are cleared for each case, so the counts below belong to one request
        // only.
        Sim.Calls().Clear();
        Analytics.clear();
        EXPECT_EQ(AdMgrHelper::ShowAD(c.Kind), c.Bridge != nullptr) << where;
        if (c.Bridge) {
            // The bridge is matched along with the method, because a name alone is ambiguous:
            // adShowVideoAd exists on both the UNION and the META bridge.
            EXPECT_EQ(Sim.Calls().Count(c.Show, c.Bridge), 1u) << where;
            EXPECT_EQ(Analytics, std::string(c.Request).empty() ? Strings{} : Strings{c.Request}) << where;
        } else {
            // Not even a cache query may be made, so the keys without a bridge are turned away
            // before the Java side is involved.
            EXPECT_TRUE(Sim.Calls().Records().empty()) << where;
            EXPECT_TRUE(Analytics.empty()) << where;
        }
        *orders[c.Kind] = {};
    }
}

TEST_F(AdMgrHelperTest, NoKindReachesLg) {
    Mgr->InitSDK(R"({"LGRewardADMgr":{"SetPOSID":"l1"},"LGFullscreenADMgr":{"SetPOSID":"l2"}})");
    UntilLoaded();
    // An advert is there to be shown, so the refusals below cannot come from an empty cache.
    ASSERT_TRUE(ADMgr::HasCahced(201));
    Config().TestAD = 1;
    // All six orders get three spellings, the bare network name, the code's name and the class
    // name, so a match on any of them would show up.
    for (auto* order : {&Config().OrderADBanner, &Config().OrderADFullScreen, &Config().OrderADReward,
                        &Config().OrderADInterstitial, &Config().OrderADSplash, &Config().OrderADNative})
        *order = {"LG", "LGReward", "LGRewardADMgr"};
    Sim.Calls().Clear();
    // Kinds 1 to 6 cover the six orders just filled. Neither a show nor a cache query may reach
    // the bridge.
    for (int kind = 1; kind <= 6; ++kind)
        EXPECT_FALSE(AdMgrHelper::ShowAD(kind)) << kind;
    EXPECT_TRUE(Sim.Calls().Records().empty());
}

// Every code of the enumeration once, with the actions in turn: the kind's prefix, or nothing
// for the GAD codes and the codes in no kind's set.
TEST(AdMgrHelperAnalytics, EveryCodesEventNameOrNone) {
    Strings sent;
    // The sink refers to locals of this test, so it has to be removed at the end, before they go
    // out of scope.
    Reporter::SetSink([&](std::string_view ev, std::string_view label) {
        EXPECT_TRUE(label.empty());
        sent.emplace_back(ev);
    });
    using E = EADSDKType;
    // An event name is built from the kind's prefix, the code's name and the action: FBBanner with
    // LoadFail gives ev_ADBanner_FBBanner_LoadFail. Codes such as CSJNative or XMSplash belong to
    // no kind's set and send nothing, whatever the action.
    struct Case {
        EADSDKType Code;
        const char* Action;
        const char* Event; // empty: nothing sent
    } cases[] = {
        {E::GADReward, "Request", ""},
        {E::GADInterstitial, "Show", ""},
        {E::GADBanner, "Close", ""},
        {E::LGReward, "Click", ""},
        {E::LGFullscreen, "Skip", ""},
        {E::FBReward, "Complete", "ev_ADReward_FBReward_Complete"},
        {E::FBInterstitial, "LoadOk", "ev_ADInter_FBInterstitial_LoadOk"},
        {E::FBBanner, "LoadFail", "ev_ADBanner_FBBanner_LoadFail"},
        {E::CSJReward, "Request", "ev_ADReward_CSJReward_Request"},
        {E::CSJFullscreen, "Show", "ev_ADFullScreen_CSJFullscreen_Show"},
        {E::CSJBanner, "Close", "ev_ADBanner_CSJBanner_Close"},
        {E::CSJInterstitial, "Click", "ev_ADInter_CSJInterstitial_Click"},
        {E::CSJNewInterstitial, "Skip", ""},
        {E::CSJNative, "Complete", ""},
        {E::ADUnionInter, "LoadOk", ""},
        {E::ADUnionVideo, "LoadFail", "ev_ADReward_ADUnionVideo_LoadFail"},
        {E::ADUnionBanner, "Request", "ev_ADBanner_ADUnionBanner_Request"},
        {E::IronSourceInterstitial, "Show", ""},
        {E::IronSourceVideo, "Close", ""},
        {E::GDTReward, "Click", "ev_ADReward_GDTReward_Click"},
        {E::GDTInter, "Skip", "ev_ADInter_GDTInter_Skip"},
        {E::GDTBanner, "Complete", "ev_ADBanner_GDTBanner_Complete"},
        {E::GDTFullScreen, "LoadOk", ""},
        {E::MetaAdInter, "LoadFail", "ev_ADInter_MetaAdInter_LoadFail"},
        {E::MetaAdVideo, "Request", "ev_ADReward_MetaAdVideo_Request"},
        {E::MetaAdBanner, "Show", "ev_ADBanner_MetaAdBanner_Show"},
        {E::MetaAdFull, "Close", "ev_ADFullScreen_MetaAdFull_Close"},
        {E::KSReward, "Click", "ev_ADReward_KSReward_Click"},
        {E::KSInterstitial, "Skip", "ev_ADInter_KSInterstitial_Skip"},
        {E::KSFullScreen, "Complete", "ev_ADFullScreen_KSFullScreen_Complete"},
        {E::HuaWeiBanner, "LoadOk", "ev_ADBanner_HuaWeiBanner_LoadOk"},
        {E::HuaWeiInter, "LoadFail", "ev_ADInter_HuaWeiInter_LoadFail"},
        {E::HuaWeiReward, "Request", "ev_ADReward_HuaWeiReward_Request"},
        {E::HuaWeiSplash, "Show", "ev_ADSplash_HuaWeiSplash_Show"},
        {E::XMBanner, "Close", "ev_ADBanner_XMBanner_Close"},
        {E::XMInter, "Click", ""},
        {E::XMReward, "Skip", "ev_ADReward_XMReward_Skip"},
        {E::XMNative, "Complete", "ev_ADNative_XMNative_Complete"},
        {E::XMSplash, "LoadOk", ""},
        {E::WXBanner, "LoadFail", "ev_ADBanner_WXBanner_LoadFail"},
        {E::WXInterstitial, "Request", "ev_ADInter_WXInterstitial_Request"},
        {E::WXReward, "Show", "ev_ADReward_WXReward_Show"},
        {E::DYBanner, "Close", "ev_ADBanner_DYBanner_Close"},
        {E::DYInterstitial, "Click", "ev_ADInter_DYInterstitial_Click"},
        {E::DYReward, "Skip", "ev_ADReward_DYReward_Skip"},
    };
    // Guards the table itself: a row lost or added by mistake fails here. A new code in the
    // enumeration needs its own row and a new count.
    EXPECT_EQ(std::size(cases), 45u);
    for (const Case& c : cases) {
        // Emptied before each call, so the comparison also catches an event sent twice.
        sent.clear();
        AdMgrHelper::DottingReport(c.Code, c.Action);
        EXPECT_EQ(sent, std::string(c.Event).empty() ? Strings{} : Strings{c.Event})
            << static_cast<int>(c.Code);
    }
    Reporter::SetSink({});
}

} // namespace
} // namespace ads_test
