/*
 * Checks the rewarded and full-screen LG adapters, which load through the bridge during InitSDK
 * and turn a completed view into a reward request. Completion and payment are two steps: a
 * completion or skip message sets the adapter's flag, and the close message clears it and files
 * one request. The second test makes bridge calls throw and checks that the manager turns the
 * error into a log line and a false result. It then covers a spent load budget and an activity
 * lookup that throws.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/LGFullscreenADMgr.h"
#include "game/ads/LGRewardADMgr.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

constexpr const char* LG_BOTH = R"({"LGRewardADMgr":{"SetPOSID":"l1"},)"
                                R"("LGFullscreenADMgr":{"SetAPPKEY":"lg-app","SetPOSID":"l2"}})";

class LgFamilyTest : public FamilyTest {};

TEST_F(LgFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(LG_BOTH);
    // Without a key of its own the rewarded adapter binds with its placeholder credential.
    EXPECT_EQ(CallsOf("bind"), (Strings{R"(<activity>, "test-app-id", "Thornquill")",
                                        R"(<activity>, "lg-app", "Thornquill")"}));
    EXPECT_EQ(CallsOf("loadVideoAd"), (Strings{R"("l1", 2, "2")"}));
    EXPECT_EQ(CallsOf("loadFullScreenAd"), (Strings{R"("l2", 2)"}));
    UntilLoaded();
    EXPECT_EQ(Events,
              (Strings{"OnADLoadOk(201,ADVIDEO_LOAD_SUCCESS)", "OnADLoadOk(202,ADVIDEO_LOAD_SUCCESS)"}));

    const auto reward = &CompletedFlag<LGRewardADMgr>;
    const auto full = &CompletedFlag<LGFullscreenADMgr>;
    const Strings watched = {"OnADShow(201,ADVIDEO_SHOW)", "OnADComplete(201,ADVideoComplete)",
                             "OnADClose(201,ADVIDEO_CLOSE)"};
    // The order of the rows matters. The injected OnADSkiped leaves the flag true with no request,
    // and the OnADClose row right after it finds that flag, clears it and files the one request.
    // An advert closed early never sets the flag, so its close files nothing.
    RunTable({
        {"LGRewardADMgr", 201, Fail("40001"), {"OnADLoadFail(201,ADVideoLoadFail)"}, reward, false, 0},
        {"LGRewardADMgr", 201, WithoutReload<LGRewardADMgr>(Send("OnADLoadFail", "x")), {}, reward, false, 0},
        {"LGRewardADMgr", 201, Show(AdOutcome::Complete, true), watched, reward, false, 1},
        {"LGRewardADMgr", 201, Show(AdOutcome::Skip), watched, reward, false, 1}, // a skip is a completion
        {"LGRewardADMgr",
         201,
         Show(AdOutcome::CloseEarly),
         {"OnADShow(201,ADVIDEO_SHOW)", "OnADClose(201,ADVIDEO_CLOSE)"},
         reward,
         false,
         0},
        {"LGRewardADMgr", 201, Send("OnADSkiped"), {"OnADComplete(201,ADVideoComplete)"}, reward, true, 0},
        {"LGRewardADMgr", 201, Send("OnADClose"), {"OnADClose(201,ADVIDEO_CLOSE)"}, reward, false, 1},
        {"LGRewardADMgr", 201, Send("OnADClicked"), {}, reward, false, 0},
        {"LGFullscreenADMgr",
         202,
         Show(AdOutcome::Complete),
         {"OnADShow(202,ADVIDEO_SHOW)", "OnADComplete(202,ADVideoComplete)", "OnADClose(202,ADVIDEO_CLOSE)"},
         full,
         false,
         1},
        {"LGFullscreenADMgr",
         202,
         Send("OnADLoadFail", "9"),
         {"OnADLoadFail(202,ADVideoLoadFail)"},
         full,
         false,
         0},
    });

    // Without the manager nothing is reported, but the completion still becomes one request.
    zv::GameObject::DestroyImmediate(Mgr);
    Events.clear();
    Sim.Inject("LGRewardADMgr", "OnADComplete");
    Frames(1);
    // The flag is checked between the two messages to show that completion alone files no request;
    // the close does.
    EXPECT_TRUE(LGRewardADMgr::Instance()->m_IsCompleted);
    Sim.Inject("LGRewardADMgr", "OnADClose");
    Frames(1);
    EXPECT_FALSE(LGRewardADMgr::Instance()->m_IsCompleted);
    EXPECT_EQ(Listener->RequestQueue().size(), 1u);
    EXPECT_TRUE(Events.empty());
}

// The adapters leave these errors to their caller: the manager catches each at its door.
TEST_F(LgFamilyTest, BridgeErrorsStopAtTheManager) {
    // Set before InitSDK because the preload runs inside it.
    ASSERT_TRUE(Sim.ThrowOn("LGRewardADMgr", "loadVideoAd", "busy"));
    zv::Log::Capture log;
    Mgr->InitSDK(LG_BOTH);
    EXPECT_EQ(log.Count("LGRewardADMgr ADLoad Error: busy"), 1u);
    EXPECT_EQ(CallsOf("loadFullScreenAd").size(), 1u) << "the preload walk goes on";
    // The full-screen advert has to be loaded first, so that its show gets as far as the bridge
    // call that throws.
    UntilLoaded();
    ASSERT_TRUE(Sim.ThrowOn("LGFullscreenADMgr", "showFullScreenAd", "no window"));
    EXPECT_FALSE(ADMgr::ShowADByADType(202));
    EXPECT_EQ(log.Count("LGFullscreenADMgr ADShow Error:no window"), 1u);
    // The adapter writes this line although the show then fails, so it marks an attempt and not a
    // success.
    EXPECT_EQ(log.Count("LG Full ADShow"), 1u);

    // With the budget spent a load logs nothing of its own and calls nothing.
    LGRewardADMgr& lg = *LGRewardADMgr::Instance();
    // A budget of 1 already counts as spent: the reload below stops without reaching the bridge.
    lg.m_WhenLoadFailTimes = 1;
    Sim.Calls().Clear();
    lg.ADLoad("u", true);
    EXPECT_EQ(log.Count("LGRewardADMgr ADLoad:"), 1u) << "only the preload's";
    EXPECT_TRUE(Sim.Calls().Records().empty());

    Restart();
    Sim.SetActivity(zv::sim::AndroidSim::Presence::Throws);
    Mgr->InitSDK(LG_BOTH);
    EXPECT_EQ(log.Count("LGRewardADMgr init sdk fail: java.lang.IllegalStateException: no current activity"),
              1u);
    // Both codes stay registered although the failed activity lookup kept the adapters from
    // binding.
    EXPECT_EQ(Mgr->mAllADType, (std::vector<int>{201, 202}));
    EXPECT_TRUE(Sim.Calls().Records().empty());
    Sim.SetActivity(zv::sim::AndroidSim::Presence::Present);
}

} // namespace
} // namespace ads_test
