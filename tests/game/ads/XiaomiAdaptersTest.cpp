/*
 * Drives four advert adapters through a simulated Android side and compares what comes out with
 * expected strings. A JSON string configures them, UntilLoaded brings the loads in, and a table of
 * actions then checks the events raised, a per-adapter flag and the log. The second test looks at
 * the answers callers get from HasCached and ADShow, and at start-up when the activity lookup
 * throws or finds nothing. The fixture sets banner and native adverts to stay up silently, so
 * their show events come with the load.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/XMBannerADMgr.h"
#include "game/ads/XMInterstitialADMgr.h"
#include "game/ads/XMNativeADMgr.h"
#include "game/ads/XMVideoADMgr.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

// Only the banner entry carries SetAPPKEY. That is why the first test expects "xm-app" in one Init
// call and an empty key in the other three.
constexpr const char* XM_ALL = R"({"XMBannerADMgr":{"SetAPPKEY":"xm-app","SetPOSID":"x1"},)"
                               R"("XMInterstitialADMgr":{"SetPOSID":"x2"},"XMVideoADMgr":{"SetPOSID":"x3"},)"
                               R"("XMNativeADMgr":{"SetPOSID":"x4"}})";

class XiaomiFamilyTest : public FamilyTest {
protected:
    void SetUp() override {
        FamilyTest::SetUp();
        // A banner and a native advert stay up once their load brings them on screen.
        Sim.ShowOutcome("XMBannerADMgr", AdOutcome::Silent);
        Sim.ShowOutcome("XMNativeADMgr", AdOutcome::Silent);
    }
};

TEST_F(XiaomiFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(XM_ALL);
    EXPECT_EQ(CallsOf("Init"), (Strings{R"(<activity>, "xm-app", "")", R"(<activity>, "", "")",
                                        R"(<activity>, "", "")", R"(<activity>, "", "")"}));
    EXPECT_EQ(CallsOf("LoadNativeAd"), (Strings{R"("x4", false)"}));
    UntilLoaded();
    // The banner and the native advert are on screen from their loads.
    EXPECT_EQ(Events, (Strings{"OnADLoadOk(1101,)", "OnADShow(1101,)", "OnADLoadOk(1102,)",
                               "OnADLoadOk(1103,)", "OnADLoadOk(1104,)", "OnADShow(1104,)"}));

    // The rows hold the address of each adapter's CompletedFlag rather than a value read here,
    // before any row has run.
    const auto video = &CompletedFlag<XMVideoADMgr>;
    const auto banner = &CompletedFlag<XMBannerADMgr>;
    const auto inter = &CompletedFlag<XMInterstitialADMgr>;
    const auto native = &CompletedFlag<XMNativeADMgr>;
    zv::Log::Capture log;
    // A row names the adapter, its advert type number, the action to play, the exact events
    // expected and the flag with its expected value. For example, "OnADSkip" sent to the banner
    // must give OnADSkiped(1101,) and nothing else. An empty list means the message raises no
    // event, as for "BannerShowFail" and "ADError".
    RunTable({
        {"XMVideoADMgr", 1103, Fail("e1"), {"OnADLoadFail(1103,e1)"}, video, false, 0},
        {"XMVideoADMgr",
         1103,
         WithoutReload<XMVideoADMgr>(Send("RewardAdLoadError", "e2")),
         {"OnADLoadFail(1103,e2)"},
         video,
         false,
         0},
        {"XMVideoADMgr",
         1103,
         Show(AdOutcome::Complete, true),
         {"OnADShow(1103,)", "OnADClicked(1103,)", "OnADComplete(1103,)", "OnADClose(1103,ADVIDEO_CLOSE)"},
         video,
         false,
         0},
        {"XMVideoADMgr",
         1103,
         Show(AdOutcome::Skip),
         {"OnADShow(1103,)", "OnADSkiped(1103,)", "OnADClose(1103,ADVIDEO_CLOSE)"},
         video,
         false,
         0},
        // A failed show changes nothing but the log.
        {"XMVideoADMgr", 1103, Show(AdOutcome::ShowFail), {}, video, false, 0},
        {"XMBannerADMgr", 1101, Fail("e3"), {"OnADLoadFail(1101,e3)"}, banner, false, 0},
        {"XMBannerADMgr",
         1101,
         LoadShows(AdOutcome::Silent),
         {"OnADLoadOk(1101,)", "OnADShow(1101,)"},
         banner,
         false,
         0},
        {"XMBannerADMgr", 1101, Send("OnADComplete"), {"OnADComplete(1101,)"}, banner, false, 0},
        {"XMBannerADMgr", 1101, Send("BannerClose"), {"OnADClose(1101,ADVIDEO_CLOSE)"}, banner, false, 0},
        {"XMBannerADMgr", 1101, Send("OnADSkip"), {"OnADSkiped(1101,)"}, banner, false, 0},
        {"XMBannerADMgr", 1101, Send("BannerShowFail", "s1"), {}, banner, false, 0},
        {"XMInterstitialADMgr", 1102, Send("InterVideoComplete"), {"OnADComplete(1102,)"}, inter, false, 0},
        {"XMInterstitialADMgr", 1102, Send("InterShowFail", "s2"), {}, inter, false, 0},
        {"XMNativeADMgr",
         1104,
         LoadShows(AdOutcome::Silent),
         {"OnADLoadOk(1104,)", "OnADShow(1104,)"},
         native,
         false,
         0},
        {"XMNativeADMgr", 1104, Send("AdClick"), {"OnADClicked(1104,)"}, native, false, 0},
        {"XMNativeADMgr", 1104, Send("ADError", "s3"), {}, native, false, 0},
    });
    // The capture began just before the table, so these counts cover the rows alone. For a failed
    // show the log line is the only trace, since its row expects no events.
    EXPECT_EQ(log.Count("XMVideoADMgr-XM Reward Show Fail show failed"), 1u);
    EXPECT_EQ(log.Count("XMBannerADMgr-XM Banner Show Fail s1"), 1u);
    EXPECT_EQ(log.Count("XMNativeADMgr-XM Reward Show Fail s3"), 1u);
    EXPECT_EQ(log.Count("XMBannerADMgrLoadFail:e3"), 1u);

    // Destroyed at once, so the messages injected below arrive with the manager gone. Events are
    // cleared after that, which also drops anything the destruction itself raised.
    zv::GameObject::DestroyImmediate(Mgr);
    Events.clear();
    for (const char* message :
         {"RewardAdLoadOk", "RewardAdLoadError", "RewardAdShow", "RewardAdReward", "RewardAdClosed"})
        Sim.Inject("XMVideoADMgr", message);
    // Injected messages are delivered by a frame; without it the two checks below would pass
    // before anything had arrived.
    Frames(1);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Listener->RequestQueue().empty());
}

TEST_F(XiaomiFamilyTest, OnlyTheRewardedAdapterHasACacheAndShowsAnswerWhetherTheCallWasMade) {
    Mgr->InitSDK(XM_ALL);
    UntilLoaded();
    zv::Log::Capture log;
    // Drops the calls made by start-up and loading, so Methods() lists just the calls made from
    // here on.
    Sim.Calls().Clear();
    EXPECT_FALSE(XMBannerADMgr::Instance()->HasCached());
    EXPECT_FALSE(XMInterstitialADMgr::Instance()->HasCached());
    EXPECT_FALSE(XMNativeADMgr::Instance()->HasCached());
    EXPECT_TRUE(XMVideoADMgr::Instance()->HasCached());
    // Three adapters answer false but only two lines are logged, so one of them says no without
    // logging. The bridge itself is asked once, for the rewarded advert.
    EXPECT_EQ(log.Count(" Not Support!"), 2u);
    EXPECT_EQ(Methods(), (Strings{"hasVideoCache"}));

    EXPECT_TRUE(XMVideoADMgr::Instance()->ADShow());
    EXPECT_TRUE(XMBannerADMgr::Instance()->ADShow());
    // Interstitial and native answer false without reaching the bridge: the method list below
    // grows by ShowRewardAd and ShowBannerAd only.
    EXPECT_FALSE(XMInterstitialADMgr::Instance()->ADShow());
    EXPECT_FALSE(XMNativeADMgr::Instance()->ADShow());
    EXPECT_EQ(Methods(), (Strings{"hasVideoCache", "ShowRewardAd", "ShowBannerAd"}));

    // An exception inside the bridge must come back as a plain false plus a log line, not escape
    // to the caller.
    ASSERT_TRUE(Sim.ThrowOn("XMVideoADMgr", "ShowRewardAd", "busy"));
    EXPECT_FALSE(XMVideoADMgr::Instance()->ADShow());
    EXPECT_EQ(log.Count("XMVideoADMgr ShowRewardAd Error: busy"), 1u);

    Restart();
    // The activity lookup fails separately for each of the four adapters, hence four identical log
    // lines.
    Sim.SetActivity(zv::sim::AndroidSim::Presence::Throws);
    Mgr->InitSDK(XM_ALL);
    EXPECT_EQ(log.Count("XMADMgr init error: java.lang.IllegalStateException: no current activity"), 4u);
    Sim.SetActivity(zv::sim::AndroidSim::Presence::Absent);
    Restart();
    Mgr->InitSDK(XM_ALL);
    EXPECT_TRUE(Sim.Calls().Records().empty());
    // With no activity nothing was started, so a show by type number has to answer false.
    EXPECT_FALSE(ADMgr::ShowADByADType(1103));
    Sim.SetActivity(zv::sim::AndroidSim::Presence::Present);
}

} // namespace
} // namespace ads_test
