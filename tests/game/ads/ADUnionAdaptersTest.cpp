/*
 * Checks the three adapters with codes 501 to 503: which events each Java message turns into, and
 * what a show does when nothing is cached. The first test runs a table in which a row names an
 * adapter, a stimulus and the events expected from it, then repeats a completion without a
 * manager. The second silences the networks and reads the bridge calls a refused show leaves
 * behind. Both start from one document that configures only part of the keys, so placeholder
 * values are covered too.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/ADUnionBannerADMgr.h"
#include "game/ads/ADUnionInterstitialADMgr.h"
#include "game/ads/ADUnionVideoADMgr.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

// Each adapter is given a different part of its settings: a position only, an application key
// only, and nothing. What is missing must come from the adapter's defaults.
constexpr const char* UNION_ALL =
    R"({"ADUnionVideoADMgr":{"SetPOSID":"a2"},)"
    R"("ADUnionInterstitialADMgr":{"SetAPPKEY":"au-app"},"ADUnionBannerADMgr":{}})";

class ADUnionFamilyTest : public FamilyTest {};

TEST_F(ADUnionFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(UNION_ALL);
    EXPECT_EQ(CallsOf("enableDebug"), (Strings{"false, false", "false, false", "false, false"}));
    // Binds follow document order, so only the second, the interstitial, carries the configured
    // key.
    EXPECT_EQ(CallsOf("bind"), (Strings{R"(<activity>, "test-app-id")", R"(<activity>, "au-app")",
                                        R"(<activity>, "test-app-id")"}));
    // Placeholder positions, one per class, until configured.
    EXPECT_EQ(CallsOf("adLoadInterstitialAd"), (Strings{R"("test-inter-pos-id")"}));
    EXPECT_EQ(CallsOf("adLoadBanner"), (Strings{R"("test-banner-pos-id")"}));
    UntilLoaded();
    EXPECT_EQ(Events, (Strings{"OnADLoadOk(503,ADVIDEO_LOAD_SUCCESS)"}))
        << "only the banner tells of its load";

    // One per adapter class, so that a row reads the completed flag of the adapter it sends to.
    const auto video = &CompletedFlag<ADUnionVideoADMgr>;
    const auto inter = &CompletedFlag<ADUnionInterstitialADMgr>;
    const auto banner = &CompletedFlag<ADUnionBannerADMgr>;
    zv::Log::Capture log;
    // The last column is 1 only in the two rows where a close event follows a completion. A close
    // alone leaves it at 0, and so does the banner, whose close raises nothing.
    RunTable({
        {"ADUnionVideoADMgr", 502, Fail("e1"), {"OnADLoadFail(502,ADVideoLoadFail)"}, video, false, 0},
        {"ADUnionVideoADMgr",
         502,
         WithoutReload<ADUnionVideoADMgr>(Send("AdUnionVideoAdFailed", "e2")),
         {},
         video,
         false,
         0},
        {"ADUnionVideoADMgr",
         502,
         Show(AdOutcome::Complete, true),
         {"OnADShow(502,ADVIDEO_SHOW)", "OnADComplete(502,ADVideoComplete)", "OnADClose(502,ADVIDEO_CLOSE)"},
         video,
         false,
         1},
        {"ADUnionVideoADMgr",
         502,
         Send("AdUnionVideoAdClosed"),
         {"OnADClose(502,ADVIDEO_CLOSE)"},
         video,
         false,
         0},
        {"ADUnionVideoADMgr", 502, Show(AdOutcome::ShowFail), {}, video, false, 0},
        {"ADUnionVideoADMgr", 502, Send("AdUnionVideoAdLoaded"), {}, video, false, 0},
        {"ADUnionInterstitialADMgr", 501, Fail("e3"), {"OnADLoadFail(501,ADVideoLoadFail)"}, inter, false, 0},
        {"ADUnionInterstitialADMgr",
         501,
         Show(AdOutcome::Complete),
         {"OnADShow(501,ADVIDEO_SHOW)", "OnADComplete(501,ADVideoComplete)", "OnADClose(501,ADVIDEO_CLOSE)"},
         inter,
         false,
         1},
        {"ADUnionInterstitialADMgr", 501, Send("AdUnionInitResult", "bad key"), {}, inter, false, 0},
        {"ADUnionBannerADMgr", 503, Fail("e4"), {"OnADLoadFail(503,ADVideoLoadFail)"}, banner, false, 0},
        // The banner's close raises nothing.
        {"ADUnionBannerADMgr",
         503,
         Show(AdOutcome::Complete),
         {"OnADShow(503,ADVIDEO_SHOW)", "OnADComplete(503,ADVideoComplete)"},
         banner,
         false,
         0},
        {"ADUnionBannerADMgr", 503, Send("OnADClose"), {}, banner, false, 0},
        {"ADUnionBannerADMgr", 503, Send("OnADClicked"), {}, banner, false, 0},
    });
    EXPECT_EQ(log.Count("ADUnionInterstitialADMgr init result: bad key"), 1u) << "logged in every build";

    // The adapters and the listener live on without the manager; only the events have nobody left
    // to raise them.
    zv::GameObject::DestroyImmediate(Mgr);
    Events.clear();
    Sim.Inject("ADUnionVideoADMgr", "AdUnionVideoAdComplete");
    // The order matters: the completion sets the flag, and the close then turns it into one queued
    // request.
    Sim.Inject("ADUnionVideoADMgr", "AdUnionVideoAdClosed");
    Frames(1);
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Listener->RequestQueue().size(), 1u) << "the flag still turns into a request";
}

TEST_F(ADUnionFamilyTest, ShowsWithNothingCached) {
    Mgr->InitSDK(UNION_ALL);
    UntilLoaded();
    for (const char* unit : {"ADUnionVideoADMgr", "ADUnionInterstitialADMgr", "ADUnionBannerADMgr"}) {
        ASSERT_TRUE(Sim.SetCached(unit, false));
        // With the loads left unanswered, nothing becomes cached between the three shows, and the
        // call list holds only what the shows asked for.
        ASSERT_TRUE(Sim.NeverAnswer(unit));
    }
    Sim.Calls().Clear();
    // The rewarded and interstitial adapters fall back to one fresh load; the banner only asks.
    EXPECT_FALSE(ADMgr::ShowADByADType(502));
    EXPECT_FALSE(ADMgr::ShowADByADType(501));
    EXPECT_FALSE(ADMgr::ShowADByADType(503));
    EXPECT_EQ(Methods(),
              (Strings{"hasVideoAdCachedFinished", "adLoadVideoAd", "hasInterstitialCachedFinished",
                       "adLoadInterstitialAd", "hasBannerCachedFinished"}));

    zv::Log::Capture log;
    ASSERT_TRUE(Sim.ThrowOn("ADUnionBannerADMgr", "adLoadBanner", "busy"));
    // The bridge error is caught inside the adapter's load, so this call returns normally and
    // leaves one log line.
    ADMgr::LoadAD(503, "u", false);
    EXPECT_EQ(log.Count("ADUnionBannerADMgrADLoad Error: busy"), 1u);
    ASSERT_TRUE(Sim.ThrowOn("ADUnionVideoADMgr", "hasVideoAdCachedFinished", "gone"));
    // A cache query that throws counts as nothing cached.
    EXPECT_FALSE(ADMgr::HasCahced(502));
    EXPECT_EQ(log.Count("ADUnionVideoADMgr HasCached Error:gone"), 1u);
}

} // namespace
} // namespace ads_test
