/*
 * Runs the four Huawei adapters through the shared ad manager against a simulated Android bridge,
 * and checks the bridge calls, events, completion flags and reward requests that come out. InitSDK
 * binds the adapters and starts their loads, UntilLoaded lets the loads answer, and from then on
 * messages come from simulated shows or are injected by name. The second test covers refused
 * shows: nothing cached, an error thrown by the bridge, and a bridge class that is not found. The
 * build override and the left-out class are set before InitSDK, because that call acts on them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/HuaweiBannerADMgr.h"
#include "game/ads/HuaweiInterstitialADMgr.h"
#include "game/ads/HuaweiRewardADMgr.h"
#include "game/ads/HuaweiSplashADMgr.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

// The rewarded entry alone carries an app key, so its bind shows the configured key and the other
// three show their built-in ids.
constexpr const char* HUAWEI_ALL =
    R"({"HuaweiBannerADMgr":{"SetPOSID":"h1"},"HuaweiInterstitialADMgr":{"SetPOSID":"h2"},)"
    R"("HuaweiRewardADMgr":{"SetAPPKEY":"hw-app","SetPOSID":"h3"},"HuaweiSplashADMgr":{"SetPOSID":"h4"}})";

class HuaweiFamilyTest : public FamilyTest {};

TEST_F(HuaweiFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(HUAWEI_ALL);
    EXPECT_EQ(CallsOf("bind"),
              (Strings{R"(<activity>, "test-banner-id", false)", R"(<activity>, "test-inter-id", false)",
                       R"(<activity>, "hw-app", false)", R"(<activity>, "test-splash-id", false)"}))
        << "each class has a placeholder id of its own; no debug switch in a release build";
    EXPECT_EQ(Sim.Calls().Count("enableDebug"), 0u);
    EXPECT_EQ(CallsOf("loadSplashAd"), (Strings{R"("h4")"}));
    UntilLoaded();
    EXPECT_EQ(Events, (Strings{"OnADLoadOk(1001,huaweiAD load ok)", "OnADLoadOk(1002,huaweiAD load ok)",
                               "OnADLoadOk(1003,huaweiAD load ok)", "OnADLoadOk(1004,huaweiAD load ok)"}));

    const auto reward = &CompletedFlag<HuaweiRewardADMgr>;
    const auto banner = &CompletedFlag<HuaweiBannerADMgr>;
    const auto inter = &CompletedFlag<HuaweiInterstitialADMgr>;
    const auto splash = &CompletedFlag<HuaweiSplashADMgr>;
    zv::Log::Capture log;
    // A row names the adapter, its code, the action, the events expected, the flag to read, that
    // flag's value afterwards and the number of reward requests. Here a watched advert ends with
    // the flag false and no request.
    RunTable({
        {"HuaweiRewardADMgr",
         1003,
         Fail("40001"),
         {"OnADLoadFail(1003,huaweiAD load Fail)"},
         reward,
         false,
         0},
        {"HuaweiRewardADMgr",
         1003,
         Send("LoadFail", ""),
         {"OnADLoadFail(1003,huaweiAD load Fail)"},
         reward,
         false,
         0},
        {"HuaweiRewardADMgr",
         1003,
         WithoutReload<HuaweiRewardADMgr>(Send("LoadFail", "x")),
         {"OnADLoadFail(1003,huaweiAD load Fail)"},
         reward,
         false,
         0},
        // The completion event alone pays: no close asks for a reward.
        {"HuaweiRewardADMgr",
         1003,
         Show(AdOutcome::Complete, true),
         {"OnADShow(1003,huaweiADShow)", "OnADClicked(1003,huaweiADClick)",
          "OnADComplete(1003,huaweiADComplete)", "OnADClose(1003,huaweiADClose)"},
         reward,
         false,
         0},
        {"HuaweiBannerADMgr", 1001, Show(AdOutcome::Silent), {}, banner, false, 0},
        {"HuaweiBannerADMgr", 1001, Send("OnShow"), {}, banner, false, 0},
        {"HuaweiInterstitialADMgr",
         1002,
         Show(AdOutcome::Complete),
         {"OnADClose(1002,huaweiADClose)"},
         inter,
         false,
         0},
        {"HuaweiSplashADMgr",
         1004,
         Show(AdOutcome::CloseEarly),
         {"OnADClose(1004,huaweiADClose)"},
         splash,
         false,
         0},
        {"HuaweiSplashADMgr", 1004, Send("LoadOk"), {"OnADLoadOk(1004,huaweiAD load ok)"}, splash, false, 0},
    });
    // The other two rewarded failures carry an empty text and "x", so this code can be logged by
    // the first row alone.
    EXPECT_EQ(log.Count("HuaweiRewardADMgr LoadFail:40001"), 1u) << "the code goes to the log only";

    zv::GameObject::DestroyImmediate(Mgr);
    Events.clear();
    for (const char* message : {"LoadOk", "LoadFail", "OnShow", "OnClick", "OnComplete", "OnClose"})
        Sim.Inject("HuaweiRewardADMgr", message);
    // The injected messages need a frame to be handled; checked sooner, the lists could be empty
    // merely because nothing had arrived.
    Frames(1);
    EXPECT_TRUE(Events.empty());
    EXPECT_TRUE(Listener->RequestQueue().empty());
}

TEST_F(HuaweiFamilyTest, AShowNeedsAnAdvertCached) {
    zv::SetDevelopmentBuildOverride(true);
    Mgr->InitSDK(HUAWEI_ALL);
    EXPECT_EQ(Methods().front(), "enableDebug");
    EXPECT_EQ(CallsOf("enableDebug").front(), "true, true");
    UntilLoaded();
    // The loads that just finished left adverts cached, so the cache is emptied by hand to reach
    // the refusal.
    for (const char* unit :
         {"HuaweiBannerADMgr", "HuaweiInterstitialADMgr", "HuaweiRewardADMgr", "HuaweiSplashADMgr"})
        ASSERT_TRUE(Sim.SetCached(unit, false));
    Sim.Calls().Clear();
    for (int code : {1001, 1002, 1003, 1004})
        EXPECT_FALSE(ADMgr::ShowADByADType(code)) << code;
    EXPECT_EQ(Methods(),
              (Strings{"hasBannerCache", "hasInterstitialCache", "hasVideoCache", "hasSplashCache"}))
        << "no show call";

    zv::Log::Capture log;
    ASSERT_TRUE(Sim.SetCached("HuaweiRewardADMgr", true));
    // The advert is marked cached first, otherwise the show would stop at the cache test and never
    // reach the throwing call.
    ASSERT_TRUE(Sim.ThrowOn("HuaweiRewardADMgr", "showReward", "busy"));
    EXPECT_FALSE(ADMgr::ShowADByADType(1003));
    EXPECT_EQ(log.Count("HuaweiRewardADMgr ADShow Error:busy"), 1u);

    Restart();
    // Each of the four adapters looks for the class itself, hence four log lines below.
    Sim.LeaveOut("com.wenlo.hwad.HuaweiADBridge");
    Mgr->InitSDK(HUAWEI_ALL);
    EXPECT_EQ(log.Count("Can't find HuaWeiBridge"), 4u);
    EXPECT_TRUE(Sim.Calls().Records().empty());
}

} // namespace
} // namespace ads_test
