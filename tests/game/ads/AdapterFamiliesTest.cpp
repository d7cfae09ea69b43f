/*
 * Drives the CSJ and GDT advert adapters through the manager against the simulated Java side.
 * InitSDK takes a JSON config whose sections name the adapters, their calls land in the
 * simulator's call log, and the simulator's messages come back as frames run and leave the manager
 * as events, recorded as strings. The two table tests compare those strings, an adapter's
 * completion flag and the listener's reward queue after each row; the rows share one manager, so
 * their order matters. The last two tests restart the engine for each case and check a missing
 * bridge class and the development build switch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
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
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

// Adds nothing to the rig; the separate type gives the CSJ tests a suite name of their own in
// GoogleTest reports and filters.
class CsjFamilyTest : public FamilyTest {};
class GdtFamilyTest : public FamilyTest {};

TEST_F(CsjFamilyTest, EveryMessageBecomesItsEventOrNone) {
    // Six units are configured, and only the reward section carries the app key. The codes in the
    // expected events, 401 to 406, belong to these sections and not to their order here: the
    // banner is 403 and the new interstitial 405.
    Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetAPPKEY":"csj-app","SetPOSID":"r1"},)"
                 R"("CSJFullscreenADMgr":{"SetPOSID":"f1"},"CSJNewInterstitialADMgr":{"SetPOSID":"n1"},)"
                 R"("CSJBannerADMgr":{"SetPOSID":"b1"},"CSJInterstitialADMgr":{"SetPOSID":"i1"},)"
                 R"("CSJNativeADMgr":{"SetPOSID":"v1"}})");
    UntilLoaded();
    // The video adapters report no load success.
    EXPECT_EQ(Events, (Strings{"OnADLoadOk(403,ADVIDEO_LOAD_SUCCESS)", "OnADLoadOk(404,ADVIDEO_LOAD_SUCCESS)",
                               "OnADLoadOk(406,ADVIDEO_LOAD_SUCCESS)"}));

    // Pointers to functions, not values: each one looks up the adapter's instance when a row calls
    // it, so it reads the flag as the step left it.
    const auto reward = &CompletedFlag<CSJRewardADMgr>;
    const auto full = &CompletedFlag<CSJFullscreenADMgr>;
    const auto newInter = &CompletedFlag<CSJNewInterstitialADMgr>;
    const auto banner = &CompletedFlag<CSJBannerADMgr>;
    const auto inter = &CompletedFlag<CSJInterstitialADMgr>;
    const auto native = &CompletedFlag<CSJNativeADMgr>;
    // Shared by the Complete and Skip rows, which give the same events. The comparison is exact,
    // so the row with a click also proves that a click adds no event.
    const Strings watched401 = {"OnADShow(401,ADVIDEO_SHOW)", "OnADComplete(401,ADVideoComplete)",
                                "OnADClose(401,ADVIDEO_CLOSE)"};
    // Opened before the table because the counts below cover lines logged while the rows run.
    zv::Log::Capture log;
    // The flag carries over from row to row. For 401, a lone TTADVideoComplete sets it and queues
    // nothing; the next TTADVideoClose clears it and queues one reward request; a second close
    // finds it clear and queues none. So the request is made at the close, and only once for each
    // completion. Units 402 and 405 also end a completed show with a clear flag and one request,
    // while 403 and 404 keep the flag set after the close and queue nothing. Moving or removing a
    // row can change what later rows expect.
    RunTable({
        {"CSJRewardADMgr", 401, Fail("40001"), {"OnADLoadFail(401,40001)"}, reward, false, 0},
        {"CSJRewardADMgr", 401, Send("TTADLoadOk"), {}, reward, false, 0},
        {"CSJRewardADMgr", 401, Show(AdOutcome::Complete, true), watched401, reward, false, 1},
        {"CSJRewardADMgr", 401, Show(AdOutcome::Skip), watched401, reward, false, 1}, // a skip is paid
        {"CSJRewardADMgr",
         401,
         Show(AdOutcome::CloseEarly),
         {"OnADShow(401,ADVIDEO_SHOW)", "OnADClose(401,ADVIDEO_CLOSE)"},
         reward,
         false,
         0},
        {"CSJRewardADMgr",
         401,
         Send("TTADVideoComplete"),
         {"OnADComplete(401,ADVideoComplete)"},
         reward,
         true,
         0},
        {"CSJRewardADMgr", 401, Send("TTADVideoClose"), {"OnADClose(401,ADVIDEO_CLOSE)"}, reward, false, 1},
        {"CSJRewardADMgr", 401, Send("TTADVideoClose"), {"OnADClose(401,ADVIDEO_CLOSE)"}, reward, false, 0},
        {"CSJRewardADMgr", 401, Send("TTADClicked"), {}, reward, false, 0},
        {"CSJFullscreenADMgr", 402, Fail("40002"), {"OnADLoadFail(402,ADVideoLoadFail)"}, full, false, 0},
        {"CSJFullscreenADMgr",
         402,
         Send("TTFullADLoadFail", "x"),
         {"OnADLoadFail(402,ADVideoLoadFail)"},
         full,
         false,
         0},
        {"CSJFullscreenADMgr",
         402,
         Show(AdOutcome::Skip, true),
         {"OnADShow(402,ADVIDEO_SHOW)", "OnADComplete(402,ADVideoComplete)", "OnADClose(402,ADVIDEO_CLOSE)"},
         full,
         false,
         1},
        {"CSJNewInterstitialADMgr",
         405,
         Show(AdOutcome::Complete),
         {"OnADShow(405,ADVIDEO_SHOW)", "OnADComplete(405,ADVideoComplete)", "OnADClose(405,ADVIDEO_CLOSE)"},
         newInter,
         false,
         1},
        {"CSJNewInterstitialADMgr",
         405,
         Send("TTNewInterADVideoSkip"),
         {"OnADComplete(405,ADVideoComplete)"},
         newInter,
         true,
         0},
        {"CSJNewInterstitialADMgr",
         405,
         Send("TTNewInterADLoadFail", "y"),
         {"OnADLoadFail(405,ADVideoLoadFail)"},
         newInter,
         true,
         0},
        {"CSJBannerADMgr", 403, Fail("40003"), {"OnADLoadFail(403,40003)"}, banner, false, 0},
        {"CSJBannerADMgr",
         403,
         Show(AdOutcome::Complete, true),
         {"OnADShow(403,)", "OnADComplete(403,)", "OnADClose(403,ADVIDEO_CLOSE)"},
         banner,
         true,
         0},
        {"CSJInterstitialADMgr",
         404,
         Show(AdOutcome::Complete),
         {"OnADShow(404,)", "OnADComplete(404,ADVideoComplete)", "OnADClose(404,ADVIDEO_CLOSE)"},
         inter,
         true,
         0},
        {"CSJInterstitialADMgr",
         404,
         Send("TTInteractionLoadFail", "z"),
         {"OnADLoadFail(404,z)"},
         inter,
         true,
         0},
        {"CSJInterstitialADMgr", 404, Send("TTInteractionOnClicked"), {}, inter, true, 0},
        {"CSJNativeADMgr", 406, Fail("40006"), {"OnADLoadFail(406,40006)"}, native, false, 0},
        {"CSJNativeADMgr",
         406,
         Show(AdOutcome::CloseEarly),
         {"OnADShow(406,)", "OnADClose(406,ADVIDEO_CLOSE)"},
         native,
         false,
         0},
        {"CSJNativeADMgr", 406, Send("OnADComplete"), {"OnADComplete(406,)"}, native, true, 0},
    });
    EXPECT_EQ(log.Count("CSJ Express Load Faill :40006"), 1u);
    // Three rows of unit 401 complete: the full watch, the skip and the lone TTADVideoComplete.
    // The early close adds no line.
    EXPECT_EQ(log.Count("OnADComplete:CSJReward Msg:ADVideoComplete"), 3u) << "the listener's lines";
}

TEST_F(GdtFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(
        R"({"GDTRewardADMgr":{"SetAPPKEY":"gdt-app","SetPOSID":"g1"},"GDTInterADMgr":{"SetPOSID":"i1"},)"
        R"("GDTBannerADMgr":{"SetPOSID":"b1"},"GDTFullScreenADMgr":{"SetPOSID":"f1"}})");
    UntilLoaded();
    EXPECT_EQ(Events,
              (Strings{"OnADLoadOk(701,ADVIDEO_LOAD_SUCCESS)", "OnADLoadOk(702,ADVIDEO_LOAD_SUCCESS)",
                       "OnADLoadOk(703,ADVIDEO_LOAD_SUCCESS)", "OnADLoadOk(704,ADVIDEO_LOAD_SUCCESS)"}));
    // The interstitial and full-screen units load through the same bridge method, told apart only
    // by the position id. The inner quotes are part of the argument's readable form.
    EXPECT_EQ(CallsOf("loadInter"), (Strings{R"("i1")", R"("f1")"}));

    const auto reward = &CompletedFlag<GDTRewardADMgr>;
    const auto inter = &CompletedFlag<GDTInterADMgr>;
    const auto banner = &CompletedFlag<GDTBannerADMgr>;
    const auto full = &CompletedFlag<GDTFullScreenADMgr>;
    // Unlike the CSJ video units, no unit here queues a reward request, and a completed show
    // leaves the flag set after its close. The flag is therefore still true when the 701 skip row
    // starts, which makes that row a real test of the clearing.
    RunTable({
        {"GDTRewardADMgr", 701, Fail("5004"), {"OnADLoadFail(701,5004)"}, reward, false, 0},
        {"GDTRewardADMgr",
         701,
         Show(AdOutcome::Complete, true),
         {"OnADShow(701,)", "OnADComplete(701,)", "OnADClose(701,ADVIDEO_CLOSE)"},
         reward,
         true,
         0},
        // A skip is no completion: the next show cleared the flag and nothing sets it.
        {"GDTRewardADMgr",
         701,
         Show(AdOutcome::Skip),
         {"OnADShow(701,)", "OnADSkiped(701,)", "OnADClose(701,ADVIDEO_CLOSE)"},
         reward,
         false,
         0},
        {"GDTRewardADMgr", 701, Send("OnADClicked"), {}, reward, false, 0},
        {"GDTInterADMgr",
         702,
         Show(AdOutcome::Complete),
         {"OnADShow(702,)", "OnADComplete(702,)", "OnADClose(702,ADVIDEO_CLOSE)"},
         inter,
         true,
         0},
        {"GDTInterADMgr", 702, Send("OnADSkip"), {}, inter, true, 0}, // only the rewarded unit has one
        {"GDTBannerADMgr", 703, Fail("6000"), {"OnADLoadFail(703,6000)"}, banner, false, 0},
        {"GDTBannerADMgr", 703, Show(AdOutcome::Silent), {"OnADShow(703,)"}, banner, false, 0},
        {"GDTFullScreenADMgr",
         704,
         Show(AdOutcome::CloseEarly),
         {"OnADShow(704,)", "OnADClose(704,ADVIDEO_CLOSE)"},
         full,
         false,
         0},
        {"GDTFullScreenADMgr",
         704,
         Send("OnADLoadOk"),
         {"OnADLoadOk(704,ADVIDEO_LOAD_SUCCESS)"},
         full,
         false,
         0},
    });
    // The full-screen unit loads and tests its cache through the interstitial methods.
    Sim.Calls().Clear();
    // The log was emptied first because InitSDK and the table's steps write to it too; the exact
    // list below then holds these two calls alone. The answer of the cache test is not checked.
    ADMgr::HasCahced(704);
    ADMgr::LoadAD(704, "u", false);
    EXPECT_EQ(Methods(), (Strings{"hasInterCachedFinished", "loadInter"}));
}

// Each config names a reward and a banner unit of one family, the banner with an empty section, so
// two adapters meet the missing class.
TEST_F(FamilyTest, AMissingBridgeClassIsLoggedAndTheAdapterCallsNothing) {
    struct Case {
        const char* Class;
        const char* Config;
        int Code;
        const char* Line;
    } cases[] = {
        {"com.wenlo.csjsdk.CSJAdBridge", R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"CSJBannerADMgr":{}})", 401,
         "[TTADMgr] init sdk fail."},
        {"com.tarnel.gdtsdkbridge.GDTADBridge", R"({"GDTRewardADMgr":{"SetPOSID":"g1"},"GDTBannerADMgr":{}})",
         701, "Can't find GDTADBridge"},
    };
    for (const Case& c : cases) {
        Restart();
        // Comes before InitSDK, which is where the missing class is expected to be logged.
        Sim.LeaveOut(c.Class);
        zv::Log::Capture log;
        Mgr->InitSDK(c.Config);
        // The capture is new for each case, so 2 counts this case's two adapters only.
        EXPECT_EQ(log.Count(c.Line), 2u) << c.Class;
        EXPECT_EQ(Mgr->mAllADType.size(), 2u) << "registered all the same";
        EXPECT_FALSE(ADMgr::HasCahced(c.Code));
        EXPECT_FALSE(ADMgr::ShowADByADType(c.Code));
        ADMgr::LoadAD(c.Code, "u", false);
        // Code plus 2 is the family's banner: 401 gives 403 and 701 gives 703. Both adapters are
        // thus exercised without their bridge.
        ADMgr::ADForceClose(c.Code + 2);
        // Restart emptied the log before InitSDK, so this covers the setup as well as the four
        // requests above.
        EXPECT_TRUE(Sim.Calls().Records().empty()) << c.Class;
    }
}

TEST_F(FamilyTest, OnlyDevelopmentBuildsDebugCsjAndLogTheBridgeTraffic) {
    // DebugCalls holds the arguments of each expected enableDebug call by either family. With one
    // unit of each, a development build makes two calls; a release build makes one, with false
    // arguments, and CSJ goes straight to bind.
    struct Case {
        bool Development;
        Strings DebugCalls;
        std::size_t TrafficLines;
    } cases[] = {
        {false, {"false, false"}, 0},
        {true, {"true, true", "true, true"}, 5},
    };
    for (const Case& c : cases) {
        Restart();
        // Must follow Restart, whose SetUp puts the override back to a release build, and precede
        // InitSDK, which makes the debug calls. TearDown removes the override, so it does not
        // reach other tests.
        zv::SetDevelopmentBuildOverride(c.Development);
        zv::Log::Capture log;
        Mgr->InitSDK(R"({"CSJRewardADMgr":{"SetPOSID":"c1"},"GDTRewardADMgr":{"SetPOSID":"g1"}})");
        EXPECT_EQ(CallsOf("enableDebug"), c.DebugCalls);
        EXPECT_EQ(Methods().front(), c.Development ? "enableDebug" : "bind") << "CSJ binds first";
        Sim.Inject("CSJRewardADMgr", "TTADVideoShow");
        Sim.Inject("CSJRewardADMgr", "TTADLoadFail", "40001"); // never a traffic line
        Sim.Inject("GDTRewardADMgr", "OnADShow");
        Sim.Inject("GDTRewardADMgr", "OnADSkip"); // never one either
        Frames(30);                               // and each load's answer
        // The two injected shows count towards the 5, and the rest are load answers that arrive
        // during the 30 frames. With fewer frames those answers could be missed.
        EXPECT_EQ(log.Count("from android/ios, "), c.TrafficLines);
        EXPECT_EQ(log.Count("from android/ios, TTADVideoShow"), c.Development ? 1u : 0u);
    }
}

} // namespace
} // namespace ads_test
