/*
 * Checks the four MetaAd adapters for rewarded video, full screen, interstitial and banner. The
 * first test maps bridge messages to events and shows that the video and full-screen adapters ask
 * for a reward at the close of a completed view. The second follows the banner's close count,
 * which blocks further banners at five until another scene becomes active. The third covers a show
 * with nothing cached, errors thrown by the bridge and a bridge class that is not found. Finished
 * loads raise no event in this family, so the tests read loads from the bridge calls instead.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/ads/MetaAdBannerADMgr.h"
#include "game/ads/MetaAdFullscreenMgr.h"
#include "game/ads/MetaAdInterstitialADMgr.h"
#include "game/ads/MetaAdVideoADMgr.h"
#include "tests/game/ads/FamilyRig.h"

namespace ads_test {
namespace {

// Adapters bind in the order of these entries. The video adapter comes first without a key and the
// banner last with one, which is what the front and back checks on the bind calls rely on.
constexpr const char* META_ALL =
    R"({"MetaAdVideoADMgr":{"SetPOSID":"m2"},"MetaAdFullscreenMgr":{"SetPOSID":"m4"},)"
    R"("MetaAdInterstitialADMgr":{"SetPOSID":"m1"},"MetaAdBannerADMgr":{"SetAPPKEY":"meta-app","SetPOSID":"m3"}})";

class MetaAdFamilyTest : public FamilyTest {};

TEST_F(MetaAdFamilyTest, EveryMessageBecomesItsEventOrNone) {
    Mgr->InitSDK(META_ALL);
    EXPECT_EQ(CallsOf("enableDebug"),
              (Strings{"false, false", "false, false", "false, false", "false, false"}))
        << "in a release build too";
    EXPECT_EQ(CallsOf("bind").front(), R"(<activity>, "test-app-id")") << "the placeholder key";
    EXPECT_EQ(CallsOf("bind").back(), R"(<activity>, "meta-app")");
    EXPECT_EQ(CallsOf("adLoadVideoAd"), (Strings{R"("m2")"})) << "the user id stays here";
    UntilLoaded();
    EXPECT_TRUE(Events.empty()) << "no finished load is announced";

    const auto video = &CompletedFlag<MetaAdVideoADMgr>;
    const auto full = &CompletedFlag<MetaAdFullscreenMgr>;
    const auto inter = &CompletedFlag<MetaAdInterstitialADMgr>;
    const auto banner = &CompletedFlag<MetaAdBannerADMgr>;
    // Failure events carry the bridge's own text, even an empty one, and the WithoutReload row
    // raises no event. The full-screen rows depend on their order: the injected completion leaves
    // the flag true, and the close that follows turns it into one request.
    RunTable({
        {"MetaAdVideoADMgr", 802, Fail("e1"), {"OnADLoadFail(802,e1)"}, video, false, 0},
        {"MetaAdVideoADMgr", 802, Send("MetaAdVideoAdFailed", ""), {"OnADLoadFail(802,)"}, video, false, 0},
        {"MetaAdVideoADMgr",
         802,
         WithoutReload<MetaAdVideoADMgr>(Send("MetaAdVideoAdFailed", "e2")),
         {},
         video,
         false,
         0},
        {"MetaAdVideoADMgr",
         802,
         Show(AdOutcome::Complete, true),
         {"OnADShow(802,ADVIDEO_SHOW)", "OnADComplete(802,ADVideoComplete)", "OnADClose(802,ADVIDEO_CLOSE)"},
         video,
         false,
         1},
        {"MetaAdVideoADMgr",
         802,
         Show(AdOutcome::Skip),
         {"OnADShow(802,ADVIDEO_SHOW)", "OnADSkiped(802,ADVideoSkip)", "OnADClose(802,ADVIDEO_CLOSE)"},
         video,
         false,
         0},
        {"MetaAdVideoADMgr", 802, Send("MetaAdVideoAdLoaded"), {}, video, false, 0},
        {"MetaAdVideoADMgr", 802, Send("MetaAdInitResult", "init failed"), {}, video, false, 0},
        {"MetaAdFullscreenMgr",
         804,
         Show(AdOutcome::Complete),
         {"OnADShow(804,ADVIDEO_SHOW)", "OnADComplete(804,ADVideoComplete)", "OnADClose(804,ADVIDEO_CLOSE)"},
         full,
         false,
         1},
        // The rewarded adapter's completion name, sent to the full-screen object: it is that object's.
        {"MetaAdFullscreenMgr",
         804,
         Send("MetaAdVideoAdComplete"),
         {"OnADComplete(804,ADVideoComplete)"},
         full,
         true,
         0},
        {"MetaAdFullscreenMgr",
         804,
         Send("MetaAdFullAdClosed"),
         {"OnADClose(804,ADVIDEO_CLOSE)"},
         full,
         false,
         1},
        {"MetaAdFullscreenMgr",
         804,
         Show(AdOutcome::Skip),
         {"OnADShow(804,ADVIDEO_SHOW)", "OnADSkiped(804,ADVIDEO_SKIP)", "OnADClose(804,ADVIDEO_CLOSE)"},
         full,
         false,
         0},
        {"MetaAdFullscreenMgr", 804, Send("MetaAdFullAdClick"), {}, full, false, 0},
        {"MetaAdInterstitialADMgr", 801, Fail("e4"), {"OnADLoadFail(801,e4)"}, inter, false, 0},
        {"MetaAdInterstitialADMgr",
         801,
         Show(AdOutcome::Complete),
         {"OnADShow(801,ADVIDEO_SHOW)", "OnADClose(801,ADVIDEO_CLOSE)"},
         inter,
         false,
         0},
        {"MetaAdBannerADMgr", 803, Show(AdOutcome::Silent), {"OnADShow(803,ADVIDEO_SHOW)"}, banner, false, 0},
        {"MetaAdBannerADMgr",
         803,
         Send("MetaAdBannerAdShowFail", "e5"),
         {"OnADLoadFail(803,e5)"},
         banner,
         false,
         0},
        {"MetaAdBannerADMgr",
         803,
         Send("MetaAdBannerAdClosed"),
         {"OnADClose(803,ADVIDEO_CLOSE)"},
         banner,
         false,
         0},
    });
    EXPECT_FALSE(MetaAdVideoADMgr::Instance()->m_IsCompleted);
    // Of the banner rows only the injected MetaAdBannerAdClosed counts; the silent show and the
    // failed show leave the count alone.
    EXPECT_EQ(MetaAdBannerADMgr::Instance()->closeCount, 1);

    // Without the manager: no event, but the close is counted and a watched view still asks
    // for its reward at the close.
    zv::GameObject::DestroyImmediate(Mgr);
    Events.clear();
    Sim.Inject("MetaAdBannerADMgr", "MetaAdBannerAdClosed");
    Sim.Inject("MetaAdVideoADMgr", "MetaAdVideoAdComplete");
    Sim.Inject("MetaAdVideoADMgr", "MetaAdVideoAdClosed");
    // One frame handles all three messages in the order they were sent, so the completion flag is
    // set before the close looks at it.
    Frames(1);
    EXPECT_EQ(MetaAdBannerADMgr::Instance()->closeCount, 2);
    EXPECT_EQ(Listener->RequestQueue().size(), 1u);
    EXPECT_TRUE(Events.empty());
}

TEST_F(MetaAdFamilyTest, FiveClosedBannersEndBannersUntilTheNextScene) {
    Mgr->InitSDK(META_ALL);
    UntilLoaded();
    MetaAdBannerADMgr& banner = *MetaAdBannerADMgr::Instance();
    // The shows run with 0 to 4 closes behind them, so the fifth still succeeds and its close
    // brings the count to the limit.
    for (int close = 1; close <= 5; ++close) {
        // A show uses up the advert, so it is marked cached again on each pass.
        ASSERT_TRUE(Sim.SetCached("MetaAdBannerADMgr", true));
        Sim.Calls().Clear();
        EXPECT_TRUE(banner.ADShow()) << "after " << close - 1 << " closes";
        EXPECT_EQ(Sim.Calls().Count("adShowBannerAd"), 1u);
        Sim.Inject("MetaAdBannerADMgr", "MetaAdBannerAdClosed");
        Frames(1);
    }
    EXPECT_EQ(banner.closeCount, 5);
    // With an advert cached, the refusal below can come from the close count alone.
    ASSERT_TRUE(Sim.SetCached("MetaAdBannerADMgr", true));
    Sim.Calls().Clear();
    EXPECT_FALSE(banner.ADShow());
    EXPECT_TRUE(Sim.Calls().Records().empty()) << "no cache test, no load, no show";

    zv::SceneManager::SetActiveScene(zv::SceneManager::CreateScene("GameLevel"));
    // No new SetCached is needed: the refused show did not touch the advert marked before it. By
    // the end of this show the count is back at 0.
    EXPECT_TRUE(banner.ADShow());
    EXPECT_EQ(banner.closeCount, 0);
    EXPECT_EQ(Sim.Calls().Count("adShowBannerAd"), 1u);
}

TEST_F(MetaAdFamilyTest, AShowWithNothingCachedLoadsAfreshAndErrorsStayHere) {
    Mgr->InitSDK(META_ALL);
    UntilLoaded();
    MetaAdVideoADMgr& video = *MetaAdVideoADMgr::Instance();
    ASSERT_TRUE(Sim.SetCached("MetaAdVideoADMgr", false));
    // The load that the show starts stays open, so no answer can change the budget or the cache
    // before they are checked.
    ASSERT_TRUE(Sim.NeverAnswer("MetaAdVideoADMgr"));
    // Starts from an empty budget to prove that a show refills it: 0 becomes 5, where a reload
    // would have had nothing left to use.
    video.m_WhenLoadFailTimes = 0;
    Sim.Calls().Clear();
    EXPECT_FALSE(video.ADShow());
    EXPECT_EQ(Methods(), (Strings{"hasVideoAdCachedFinished", "adLoadVideoAd"}));
    EXPECT_EQ(video.m_WhenLoadFailTimes, 5) << "a fresh budget";

    zv::Log::Capture log;
    ASSERT_TRUE(Sim.ThrowOn("MetaAdVideoADMgr", "adLoadVideoAd", "busy"));
    // The error is thrown inside a load requested through the manager, and the caller sees a log
    // line instead of an exception.
    ADMgr::LoadAD(802, "u", false);
    EXPECT_EQ(log.Count("MetaAdVideoADMgr ADLoad Error: busy"), 1u);
    ASSERT_TRUE(Sim.ThrowOn("MetaAdInterstitialADMgr", "hasInterAdCachedFinished", "gone"));
    EXPECT_FALSE(ADMgr::HasCahced(801));
    EXPECT_EQ(log.Count("MetaAdInterADMgr HasCached Error:gone"), 1u);
    // Without a cached advert the show would start a load instead of reaching adShowFullAd.
    ASSERT_TRUE(Sim.SetCached("MetaAdFullscreenMgr", true));
    ASSERT_TRUE(Sim.ThrowOn("MetaAdFullscreenMgr", "adShowFullAd", "no window"));
    EXPECT_FALSE(ADMgr::ShowADByADType(804));
    EXPECT_EQ(log.Count("MetaAdFullscreenMgr ADShow Error:no window"), 1u);
    // Leaves time for a late answer before checking that the thrown load did not turn into an
    // OnADLoadFail event.
    Frames(30);
    EXPECT_TRUE(Events.empty()) << "a failed call is no failed load";

    Restart();
    // Has to come after the restart and before InitSDK, since the adapters look the class up while
    // they are set up.
    Sim.LeaveOut("com.wenlo.metaad.MetaAdBridge");
    Mgr->InitSDK(META_ALL);
    EXPECT_EQ(log.Count("Can't find MetaAdBridge"), 4u);
    EXPECT_FALSE(ADMgr::ShowADByADType(802));
    EXPECT_TRUE(Sim.Calls().Records().empty());
}

} // namespace
} // namespace ads_test
