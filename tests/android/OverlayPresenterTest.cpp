// The window's advert overlay, driven by pointer and key events through the headless
// driver, over a sample screen whose button and back key must never see them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "android/AndroidSim.h"
#include "android/OverlayPresenter.h"
#include "engine/android/AndroidInterop.h"
#include "engine/android/AndroidMessages.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "tests/android/SimFixture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GoldenImage.h"

namespace zv::sim::test {
namespace {

namespace fs = std::filesystem;
using Got = std::vector<std::string>;

constexpr const char* CSJ = "com.wenlo.csjsdk.CSJAdBridge";
constexpr const char* GDT = "com.tarnel.gdtsdkbridge.GDTADBridge";

// Runs the simulator with the overlay as its presenter above a sample game screen. The tests open
// adverts, send taps and keys through the headless driver, and compare the adverts' messages with
// what the screen beneath has counted.
class Overlay : public zv::test::EngineTest {
protected:
    // The event system has to exist before the sample screen is built, because the screen hooks
    // its back key into the current one.
    void SetUp() override {
        AndroidMessages::Reset();
        m_Sim = std::make_unique<AndroidSim>();
        m_Sim->Install();
        m_Sim->SetPresenter(&m_Overlay);
        m_Driver = std::make_unique<HeadlessDriver>();
        UiEventSystem::Create();
        BuildSampleScreen();
    }
    // The driver and the simulator go first, so neither is left running when the message handlers
    // are reset and the engine is torn down.
    void TearDown() override {
        m_Driver.reset();
        m_Sim.reset();
        AndroidMessages::Reset();
        EngineTest::TearDown();
    }

    // A screen of the game: a backdrop, a caption and a button, and its back key.
    void BuildSampleScreen() {
        UiCanvas* canvas = UiCanvas::Create("SampleScreen");
        GameObject* bg = RectTransform::CreateElement("Backdrop", &canvas->Owner().GetTransform());
        RectTransform::Of(*bg)->Stretch();
        bg->AddComponent<Image>()->SetColor({0.16f, 0.35f, 0.28f, 1});
        GameObject* caption =
            RectTransform::CreateElement("Caption", &canvas->Owner().GetTransform(), {600, 80});
        RectTransform::Of(*caption)->SetAnchoredPosition({0, 420});
        auto* text = caption->AddComponent<Text>();
        text->SetText("Sample screen");
        text->SetFontSize(44);
        text->SetAlignment(TextAnchor::MiddleCenter);
        // The caption is only there to be seen, so it takes no pointer hits.
        text->SetRaycastTarget(false);
        m_Beneath = RectTransform::CreateElement("Beneath", &canvas->Owner().GetTransform(), {400, 160});
        RectTransform::Of(*m_Beneath)->SetAnchoredPosition({0, -100});
        m_Beneath->AddComponent<Image>()->SetColor({0.85f, 0.42f, 0.2f, 1});
        // This counter and the one for the back key are how the tests tell whether input got past
        // an advert.
        m_Beneath->AddComponent<Button>()->OnClick.Add([this] { ++m_BeneathClicks; });
        UiEventSystem::Current()->OnBack.Add([this] { ++m_BackPresses; });
    }

    AndroidSim& Sim() { return *m_Sim; }
    // Marking the unit as cached lets the show succeed without a load. The watch time is set
    // before the call, since the advert opens within it.
    void Show(const char* cls, const char* unit, const char* method, double seconds = 5) {
        Sim().SetCached(unit, true);
        Sim().WatchTime(unit, seconds);
        AndroidInterop::FindClass(cls)->CallStatic(method);
    }
    void Run(int frames) { m_Driver->RunFrames(frames); }
    // Sixty frames make a second, and the half rounds to the nearest frame: 2.5 s become 150
    // frames and 1.1 s become 66.
    void RunSeconds(double s) { Run(int(s * 60 + 0.5)); }

    // The element's centre, in the pointer's pixels.
    static Vec2 At(GameObject& obj) {
        // Elements built since the last frame have no settled position yet, so the layout is
        // brought up to date before it is read.
        UiSystem::UpdateLayout();
        return RectTransform::Of(obj)->ScreenPosition();
    }
    // Follows the path one child at a time from the advert's root. For "Panel/Button" the first
    // round finds the slash at 5 and looks up Panel, the second starts at 6 and looks up Button.
    // The result is null when the unit has no advert open or a name on the way is missing.
    GameObject* Part(const std::string& unit, const std::string& path) {
        GameObject* root = m_Overlay.AdvertObject(unit);
        if (!root) return nullptr;
        RectTransform* at = RectTransform::Of(*root);
        std::size_t from = 0;
        while (at && from <= path.size()) {
            const std::size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            at = at->FindChild(name);
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return at ? &at->Owner() : nullptr;
    }
    void Tap(Vec2 at) {
        // Frames are numbered from zero, so FramesRun() is the number of the next one to run.
        m_Driver->ScriptTap(m_Driver->FramesRun(), at);
        Run(3);
    }
    // Press and release are a frame apart, and a third frame passes before the caller looks at the
    // result.
    void Key(zv::Key key) {
        m_Driver->ScriptKey(m_Driver->FramesRun(), key, true);
        m_Driver->ScriptKey(m_Driver->FramesRun() + 1, key, false);
        Run(3);
    }
    // A panel without a Reward line gives an empty string, so the comparison fails with a readable
    // message and not a crash.
    static std::string LineOf(GameObject* panel) {
        auto* line = RectTransform::Of(*panel)->FindChild("Reward");
        return line ? line->Owner().GetComponent<Text>()->GetText() : std::string();
    }

    // The simulator holds this object's address. Members are destroyed in reverse order, so
    // declaring it first keeps it alive longer than the simulator.
    OverlayPresenter m_Overlay;
    std::unique_ptr<AndroidSim> m_Sim;
    std::unique_ptr<HeadlessDriver> m_Driver;
    GameObject* m_Beneath = nullptr;
    int m_BeneathClicks = 0;
    int m_BackPresses = 0;
};

TEST_F(Overlay, TheRewardedPanelMidCountdownMatchesTheGoldenImage) {
    // Pictures are needed in this test alone; the others only follow events and text.
    ASSERT_TRUE(m_Driver->EnableFrames());
    m_Driver->SetDrawCallback([](Renderer& r) { UiRenderer::DrawAll(r); });
    Show(CSJ, "CSJRewardADMgr", "showAd");
    // Half of the default five seconds: 2.5 s are left, which the panel's line rounds up to 3.
    RunSeconds(2.5);
    GameObject* panel = Part("CSJRewardADMgr", "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(LineOf(panel), "Reward in 3 s");
    const auto* title = RectTransform::Of(*panel)->FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Owner().GetComponent<Text>()->GetText(),
              "Advertisement (simulated): CSJ \u00b7 rewarded");

    const fs::path actual = fs::path(::testing::TempDir()) / "overlay_rewarded.png";
    // The capture is booked for the next frame, so it takes the Run(1) below to write the file.
    m_Driver->CaptureFrame(m_Driver->FramesRun(), actual.string());
    Run(1);
    // Other SDL or font builds round and hint text differently.
    zv::testing_support::ExpectMatchesGoldenPng(
        actual, fs::path(ZV_TEST_DIR) / "fixtures/golden/overlay_rewarded.png", 24, 0.015);
}

TEST_F(Overlay, SkipSendsTheUnitsSkipThenCloseOnEitherNetwork) {
    struct Case {
        const char* Class;
        const char* Unit;
        const char* Method;
        Got Expected;
    };
    const Case cases[] = {
        {CSJ, "CSJRewardADMgr", "showAd", {"TTADVideoShow()", "TTADVideoSkip()", "TTADVideoClose()"}},
        {GDT, "GDTRewardADMgr", "showRewardAd", {"OnADShow()", "OnADSkip()", "OnADClose()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unit);
        // Both networks' names are listened for, along with completion and click, so a reward paid
        // on a skip or a tap counted as a click would show up in the comparison.
        Probe probe(c.Unit,
                    {"TTADVideoShow", "TTADVideoSkip", "TTADVideoClose", "TTADVideoComplete", "OnADShow",
                     "OnADSkip", "OnADClose", "OnADComplete", "OnADClicked", "TTADClicked"});
        Show(c.Class, c.Unit, c.Method);
        // One second into five: the countdown is still running, so the panel's button means skip.
        RunSeconds(1.0);
        GameObject* skip = Part(c.Unit, "Panel/Button");
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(skip->ActiveSelf());
        Tap(At(*skip));
        EXPECT_EQ(probe.Got, c.Expected);
        EXPECT_EQ(m_Overlay.OpenCount(), 0u);
        EXPECT_EQ(m_BeneathClicks, 0);
    }
}

TEST_F(Overlay, BackBeforeTheEndOnlyClosesAndTheEndPaysOnTheUnscaledClock) {
    Probe probe("CSJRewardADMgr", {"TTADVideoShow", "TTADVideoClose", "TTADVideoComplete", "TTADClicked"});
    Show(CSJ, "CSJRewardADMgr", "showAd", 2);
    // Half a second into the two, so the reward is not due yet.
    Run(30);
    // A tap on the panel away from its button counts as a click and leaves the advert open; it
    // takes the key after it to close it.
    Tap(At(*Part("CSJRewardADMgr", "Panel")));
    Key(zv::Key::Escape);
    EXPECT_EQ(probe.Got, (Got{"TTADVideoShow()", "TTADClicked()", "TTADVideoClose()"}));
    EXPECT_EQ(m_Overlay.OpenCount(), 0u);
    EXPECT_EQ(m_BackPresses, 0); // the game's back never saw it

    // With the game's time stopped (the revive offer) the countdown still runs out.
    probe.Got.clear();
    Time::SetTimeScale(0);
    Show(CSJ, "CSJRewardADMgr", "showAd", 2);
    // A little more than the two seconds, so the reward is in before the panel is read.
    RunSeconds(2.2);
    GameObject* panel = Part("CSJRewardADMgr", "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(LineOf(panel), "Reward earned");
    // The same button that skips during the countdown closes the advert once it has run out.
    GameObject* close = Part("CSJRewardADMgr", "Panel/Button");
    EXPECT_EQ(RectTransform::Of(*close)->FindChild("Label")->Owner().GetComponent<Text>()->GetText(),
              "Close \u00d7");
    Tap(At(*close));
    EXPECT_EQ(probe.Got, (Got{"TTADVideoShow()", "TTADVideoComplete()", "TTADVideoClose()"}));
    Time::SetTimeScale(1);
}

// As a phone pauses the game behind a full-screen advert, the game's time stands still from
// the advert's show to its close, its reward included; a banner holds nothing. The game's own
// time scale is what counts after.
TEST_F(Overlay, TheGamesTimeStandsStillFromAFullScreenAdvertsShowToItsClose) {
    Show(CSJ, "CSJRewardADMgr", "showAd", 1);
    // Read straight after the show call, with no frame run, so the game's clock has to be held
    // from the first frame on.
    const float shown = Time::TimeSinceStart();
    RunSeconds(1.5);
    GameObject* close = Part("CSJRewardADMgr", "Panel/Button");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(LineOf(Part("CSJRewardADMgr", "Panel")), "Reward earned");
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), shown) << "the reward comes while the game still stands";
    // The hold does not go through the game's time scale, which still reads 1. A scale the game
    // sets for itself is therefore not lost when the advert closes.
    EXPECT_EQ(Time::TimeScale(), 1);
    Tap(At(*close));
    ASSERT_EQ(m_Overlay.OpenCount(), 0u);
    RunSeconds(1);
    // The margin covers the frames Tap runs after the close; three of them are 0.05 s.
    EXPECT_NEAR(Time::TimeSinceStart() - shown, 1, 0.1) << "the game goes on once it is closed";

    Sim().SetCached("CSJBannerADMgr", true);
    AndroidInterop::FindClass(CSJ)->CallStatic("showBanner");
    const float banner = Time::TimeSinceStart();
    // A second with the banner up moves the game's clock by a second, unlike the 1.5 s above that
    // moved it by nothing.
    RunSeconds(1);
    EXPECT_NEAR(Time::TimeSinceStart() - banner, 1, 0.1) << "a banner holds nothing";
    AndroidInterop::FindClass(CSJ)->CallStatic("closeBanner");

    // The revive offer stops the game itself: it stays stopped after the advert.
    Time::SetTimeScale(0);
    Show(CSJ, "CSJRewardADMgr", "showAd", 1);
    RunSeconds(1.5);
    Tap(At(*Part("CSJRewardADMgr", "Panel/Button")));
    // Taken after the close, so a clock that started up again by itself would show over the next
    // second.
    const float after = Time::TimeSinceStart();
    RunSeconds(1);
    EXPECT_FLOAT_EQ(Time::TimeSinceStart(), after);
    Time::SetTimeScale(1);
}

TEST_F(Overlay, NoPointerOrKeyReachesTheScreenBeneathWhileAnAdvertIsOpen) {
    // Shows that the button does answer a tap with no advert open; otherwise an unchanged count
    // later would prove nothing.
    Tap(At(*m_Beneath));
    ASSERT_EQ(m_BeneathClicks, 1);

    // Held keys and pointers of the game let go when the advert opens.
    m_Driver->ScriptKey(m_Driver->FramesRun(), zv::Key::W, true);
    Run(1);
    ASSERT_TRUE(Input::GetKey(zv::Key::W));
    // W is never released by the script, so its reading as up two frames later comes from the
    // advert opening.
    Show(GDT, "GDTInterADMgr", "showInter");
    Run(2);
    EXPECT_FALSE(Input::GetKey(zv::Key::W));

    Tap(At(*m_Beneath));
    m_Driver->ScriptKey(m_Driver->FramesRun(), zv::Key::Space, true);
    Run(1);
    EXPECT_FALSE(Input::GetKey(zv::Key::Space));
    // Not only keys: the game's list of pointer events is empty as well while the advert is open.
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_EQ(m_BeneathClicks, 1);

    // The interstitial's close comes after its time; then the game has its input back.
    GameObject* close = Part("GDTInterADMgr", "Panel/Button");
    ASSERT_NE(close, nullptr);
    // Six frames, or 0.1 s, have passed since the show: two, three for the tap and one for the
    // key.
    EXPECT_FALSE(close->ActiveSelf());
    // That makes about 3.1 s in all, and the button is there although Show set a watch time of
    // five seconds.
    RunSeconds(3.0);
    ASSERT_TRUE(close->ActiveSelf());
    Tap(At(*close));
    EXPECT_EQ(m_Overlay.OpenCount(), 0u);
    Tap(At(*m_Beneath));
    // One more than before the advert: the tap made while it was open was dropped, not kept for
    // later.
    EXPECT_EQ(m_BeneathClicks, 2);
    Key(zv::Key::Escape);
    EXPECT_EQ(m_BackPresses, 1);
}

TEST_F(Overlay, ABannerTakesOnlyItsStripAndTheGameCanTakeItDown) {
    Probe probe("CSJBannerADMgr", {"OnADShow", "OnADClose", "OnADClicked"});
    Sim().SetCached("CSJBannerADMgr", true);
    AndroidInterop::FindClass(CSJ)->CallStatic("showBanner");
    // Gives the strip time to appear before its parts are looked up.
    Run(2);
    GameObject* strip = Part("CSJBannerADMgr", "Strip");
    ASSERT_NE(strip, nullptr);
    Tap(At(*m_Beneath));
    EXPECT_EQ(m_BeneathClicks, 1); // outside the strip: the game's
    Key(zv::Key::Escape);
    EXPECT_EQ(m_BackPresses, 1); // keys pass a banner by
    // A tap on the strip is a click and does not close the banner; the small Close part inside it
    // does.
    Tap(At(*strip));
    EXPECT_EQ(probe.Got, (Got{"OnADShow()", "OnADClicked()"}));
    Tap(At(*Part("CSJBannerADMgr", "Strip/Close")));
    EXPECT_EQ(probe.Got.back(), "OnADClose()");
    EXPECT_EQ(m_Overlay.OpenCount(), 0u);

    Sim().SetCached("CSJBannerADMgr", true);
    AndroidInterop::FindClass(CSJ)->CallStatic("showBanner");
    // No frame runs between these calls: a banner opens within showBanner and is gone when
    // closeBanner returns.
    ASSERT_EQ(m_Overlay.OpenCount(), 1u);
    AndroidInterop::FindClass(CSJ)->CallStatic("closeBanner");
    EXPECT_EQ(m_Overlay.OpenCount(), 0u);
}

TEST_F(Overlay, EachUnitShowsAsItsKindAndASplashClosesItself) {
    // A unit's name with the network and kind that LookOf must make of it.
    struct Case {
        const char* Unit;
        const char* Network;
        OverlayPresenter::Look Kind;
    };
    using L = OverlayPresenter::Look;
    const Case cases[] = {{"CSJRewardADMgr", "CSJ", L::Rewarded},
                          {"CSJFullscreenADMgr", "CSJ", L::FullScreen},
                          {"CSJNewInterstitialADMgr", "CSJ", L::Interstitial},
                          {"CSJInterstitialADMgr", "CSJ", L::Interstitial},
                          {"GDTInterADMgr", "GDT", L::Interstitial},
                          {"GDTFullScreenADMgr", "GDT", L::FullScreen},
                          {"GDTBannerADMgr", "GDT", L::Banner},
                          {"CSJNativeADMgr", "CSJ", L::Native},
                          {"KSSplashADMgr", "KS", L::Splash},
                          {"MetaAdVideoADMgr", "MetaAd", L::Rewarded},
                          {"ADUnionInterstitialADMgr", "ADUnion", L::Interstitial}};
    // Nothing is opened here; the look is worked out from the name alone, so KSSplashADMgr gives
    // network KS and kind Splash.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Unit);
        const auto look = OverlayPresenter::LookOf(c.Unit);
        EXPECT_EQ(look.Network, c.Network);
        EXPECT_EQ(look.Kind, c.Kind);
    }

    std::vector<AdEvent> events;
    // Present is called directly, without the simulator in between, so the test sees the overlay's
    // plain events before any network turns them into its own messages.
    m_Overlay.Present({"KSSplashADMgr"}, [&](AdEvent e, double) { events.push_back(e); });
    ASSERT_NE(Part("KSSplashADMgr", "Splash"), nullptr);
    Tap(At(*m_Beneath)); // lands on the splash, which covers everything
    EXPECT_EQ(m_BeneathClicks, 0);
    // No further input is given: the splash reports completion and closes by itself, after the
    // click from the tap.
    RunSeconds(2.0);
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Clicked, AdEvent::Completed, AdEvent::Closed}));
    EXPECT_EQ(m_Overlay.OpenCount(), 0u);

    // A rewarded unit without a skip message offers no way out but back until its end.
    events.clear();
    m_Overlay.Present({"KSRewardADMgr"}, [&](AdEvent e, double) { events.push_back(e); });
    Run(2);
    ASSERT_NE(Part("KSRewardADMgr", "Panel/Button"), nullptr);
    // The button exists from the start but is inactive, so it has to be looked up and its state
    // asked separately.
    EXPECT_FALSE(Part("KSRewardADMgr", "Panel/Button")->ActiveSelf());
    // With the two frames above this makes 68, past the 60 of one second.
    RunSeconds(1.1); // its script's default second
    EXPECT_TRUE(Part("KSRewardADMgr", "Panel/Button")->ActiveSelf());
    Tap(At(*Part("KSRewardADMgr", "Panel/Button")));
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Completed, AdEvent::Closed}));

    events.clear();
    m_Overlay.Present({"CSJNativeADMgr"}, [&](AdEvent e, double) { events.push_back(e); });
    // Space is not a way out: the card is still open for the tap that follows, and the game's back
    // key has counted nothing.
    Key(zv::Key::Space);
    EXPECT_EQ(m_BackPresses, 0);
    Tap(At(*Part("CSJNativeADMgr", "Card/Close")));
    // Closing a native card reports the close alone, with no completion.
    EXPECT_EQ(events, (std::vector<AdEvent>{AdEvent::Closed}));
}

} // namespace
} // namespace zv::sim::test
