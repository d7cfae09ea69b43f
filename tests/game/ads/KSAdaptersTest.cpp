/*
 * Checks the three KS adapters, whose loads work differently from a plain preload: ADLoad just
 * moves a retry budget, and the bridge is asked to load when a show is requested. The first test
 * feeds simulated shows and injected messages through a table and compares events, flags, reward
 * requests and load calls. The second follows the budget and the handling of bridge errors in a
 * development build. The third makes binding fail in three ways and checks that the adapter stays
 * registered but answers false.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/KSFullScreenADMgr.h"
#include "game/ads/KSInterstitialADMgr.h"
#include "game/ads/KSRewardADMgr.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

constexpr const char* KS_ALL =
    R"({"KSRewardADMgr":{"SetAPPKEY":"ks-app","SetPOSID":"k1"},)"
    R"("KSInterstitialADMgr":{"SetPOSID":"k2"},"KSFullScreenADMgr":{"SetPOSID":"k3"}})";

class KsFamilyTest : public FamilyTest {};

TEST_F(KsFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(KS_ALL);
    EXPECT_EQ(Methods(), (Strings{"bind", "bind", "bind"})) << "the preloads never reach the bridge";
    EXPECT_EQ(CallsOf("bind").front(), R"(<activity>, "ks-app")");

    const auto reward = &CompletedFlag<KSRewardADMgr>;
    const auto inter = &CompletedFlag<KSInterstitialADMgr>;
    const auto full = &CompletedFlag<KSFullScreenADMgr>;
    // A show loads first: its load's answer comes 0.2 s later, then the advert plays.
    const Strings watched = {"OnADLoadOk(901,)", "OnADShow(901,)", "OnADClicked(901,)", "OnADComplete(901,)",
                             "OnADClose(901,ADVIDEO_CLOSE)"};
    // Rows run in order on the same adapters, and the load calls they cause add up for the counts
    // after the table. A failed load is the answer to a show here, so the first row reports
    // OnADLoadFail with the bridge's code and no OnADShow.
    RunTable({
        {"KSRewardADMgr", 901, ShowFails("40001"), {"OnADLoadFail(901,40001)"}, reward, false, 0},
        {"KSRewardADMgr", 901, Show(AdOutcome::Complete, true, 30), watched, reward, false, 0},
        {"KSRewardADMgr",
         901,
         Show(AdOutcome::Skip, false, 30),
         {"OnADLoadOk(901,)", "OnADShow(901,)", "OnADSkiped(901,)", "OnADClose(901,ADVIDEO_CLOSE)"},
         reward,
         false,
         0},
        // The completion flag is never set, so no close asks for a reward.
        {"KSRewardADMgr", 901, Send("OnADComplete"), {"OnADComplete(901,)"}, reward, false, 0},
        {"KSRewardADMgr", 901, Send("OnADClose"), {"OnADClose(901,ADVIDEO_CLOSE)"}, reward, false, 0},
        {"KSRewardADMgr", 901, Send("OnADLoadFail", "x"), {"OnADLoadFail(901,x)"}, reward, false, 0},
        {"KSRewardADMgr",
         901,
         WithoutReload<KSRewardADMgr>(Send("OnADLoadFail", "y")),
         {"OnADLoadFail(901,y)"},
         reward,
         false,
         0},
        {"KSInterstitialADMgr",
         902,
         Show(AdOutcome::CloseEarly, false, 30),
         {"OnADLoadOk(902,)", "OnADShow(902,)", "OnADClose(902,ADVIDEO_CLOSE)"},
         inter,
         false,
         0},
        {"KSFullScreenADMgr",
         903,
         Show(AdOutcome::Complete, false, 30),
         {"OnADLoadOk(903,)", "OnADShow(903,)", "OnADComplete(903,)", "OnADClose(903,ADVIDEO_CLOSE)"},
         full,
         false,
         0},
        {"KSFullScreenADMgr", 903, Send("OnADClicked"), {"OnADClicked(903,)"}, full, false, 0},
    });
    // Three rows show the rewarded advert (one fails, one completes, one is skipped), which makes
    // three loads. The two injected failures add none, so a failure message does not lead to
    // another bridge load.
    EXPECT_EQ(CallsOf("LoadRewardAd"), (Strings{R"("k1")", R"("k1")", R"("k1")"}));
    EXPECT_EQ(CallsOf("LoadInterAd"), (Strings{R"("k2")"}));
    EXPECT_EQ(CallsOf("LoadFullScreen"), (Strings{R"("k3")"}));

    // Without the manager nothing is reported, and nothing breaks.
    zv::GameObject::DestroyImmediate(Mgr);
    Events.clear();
    zv::Log::Capture log;
    for (const char* message :
         {"OnADLoadOk", "OnADLoadFail", "OnADShow", "OnADClicked", "OnADSkip", "OnADComplete", "OnADClose"})
        Sim.Inject("KSRewardADMgr", message, "1");
    Frames(2);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Listener->RequestQueue().empty());
    // The injected failure leaves no log line because this test runs as a release build; the
    // development build in the next test does log the code.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(KsFamilyTest, LoadsOnlyMoveTheBudgetAndAShowStartsALoad) {
    // The override has to precede InitSDK, where each adapter calls enableDebug just before its
    // own bind.
    zv::SetDevelopmentBuildOverride(true);
    zv::Log::Capture log;
    Mgr->InitSDK(KS_ALL);
    EXPECT_EQ(Methods(), (Strings{"enableDebug", "bind", "enableDebug", "bind", "enableDebug", "bind"}));
    KSRewardADMgr& ks = *KSRewardADMgr::Instance();
    ks.ADLoad("u", true);
    ks.ADLoad("u", true);
    EXPECT_EQ(ks.m_WhenLoadFailTimes, 3);
    // The line gives the budget before the load takes one off: the second call logs 4 and leaves
    // 3.
    EXPECT_EQ(log.Count("ADLoad Times:4 Name:KSRewardADMgr"), 1u);

    // Nothing cached and nothing ever answered: the show is still started.
    ASSERT_TRUE(Sim.NeverAnswer("KSRewardADMgr"));
    Sim.Calls().Clear();
    EXPECT_FALSE(ks.HasCached());
    EXPECT_TRUE(ks.ADShow());
    // hasCachedFinished comes from the explicit HasCached call above. ADShow adds LoadRewardAd
    // alone, so it starts the load without asking about the cache.
    EXPECT_EQ(Methods(), (Strings{"hasCachedFinished", "LoadRewardAd"}));

    // A bridge error of the show is caught here.
    ASSERT_TRUE(Sim.ThrowOn("KSRewardADMgr", "LoadRewardAd", "busy"));
    // The same show returned true a moment ago with no answer from the bridge; it is the thrown
    // error that turns the result to false.
    EXPECT_FALSE(ks.ADShow());
    EXPECT_EQ(log.Count("KSRewardADMgrADLoad Error: busy"), 1u);
    ASSERT_TRUE(Sim.ThrowOn("KSRewardADMgr", "hasCachedFinished", "gone"));
    EXPECT_FALSE(ks.HasCached());
    EXPECT_EQ(log.Count("KSRewardADMgr[HasCachedAll] error: gone"), 1u);

    Sim.Inject("KSRewardADMgr", "OnADLoadFail", "40001");
    Frames(1);
    EXPECT_EQ(log.Count("KSRewardADMgrLoadFail:40001"), 1u) << "development builds log the code";
}

TEST_F(KsFamilyTest, BindingFailuresLeaveTheAdapterUnbound) {
    // Arrange breaks one part of the simulated platform, and Line is the log text expected from
    // it. A null Line means that the case makes no claim about the log.
    struct Case {
        const char* Why;
        void (*Arrange)(zv::sim::AndroidSim&);
        const char* Line;
    } cases[] = {
        // Not caught by the adapter: the registration catches it and logs it with the prefix.
        {"the activity lookup throws",
         [](zv::sim::AndroidSim& s) { s.SetActivity(zv::sim::AndroidSim::Presence::Throws); },
         "[KSADMgr] init sdk fail: java.lang.IllegalStateException: no current activity"},
        {"no activity", [](zv::sim::AndroidSim& s) { s.SetActivity(zv::sim::AndroidSim::Presence::Absent); },
         nullptr},
        // Last: a class left out stays out.
        {"no bridge class", [](zv::sim::AndroidSim& s) { s.LeaveOut("com.wenlo.kssdk.KSADBridge"); },
         "[KSADMgr] init sdk fail."},
    };
    for (const Case& c : cases) {
        Restart();
        // Undoes the activity setting of the case before, so that each case fails for its own
        // reason alone.
        Sim.SetActivity(zv::sim::AndroidSim::Presence::Present);
        c.Arrange(Sim);
        // Opened inside the loop so that each case counts its own lines from zero.
        zv::Log::Capture log;
        Mgr->InitSDK(R"({"KSRewardADMgr":{"SetPOSID":"k1"}})");
        if (c.Line) {
            EXPECT_EQ(log.Count(c.Line), 1u) << c.Why;
        }
        // Registration survives a failed binding: the code stays in the list, and the show and
        // cache queries that follow must cope with an adapter that has no bridge.
        EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{901})) << c.Why;
        EXPECT_FALSE(ADMgr::ShowADByADType(901)) << c.Why;
        EXPECT_FALSE(ADMgr::HasCahced(901)) << c.Why;
        // Covers the two queries above as well as InitSDK, so an unbound adapter answers false
        // without any bridge call.
        EXPECT_TRUE(Sim.Calls().Records().empty()) << c.Why;
    }
}

} // namespace
} // namespace ads_test
