// The no-network overlay over the fixture screen, with the network forced down and up.
#include "game/ui/NetCheck.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/effects/UiTransition.h"
#include "engine/ui/widgets/Button.h"
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

// Runs the no-network overlay above a fixture screen and switches reachability by override, while
// a headless driver plays taps and keys at chosen frames. Click counters on the screen's buttons
// show whether input got through, and the overlay's alpha shows when it is up. The override is
// changed between frames, so the next frame run is the first that can react to it.
class NetCheckTest : public GameUiTest {
protected:
    NetCheck* MakeOverlay() {
        auto asset =
            zv::UiScreenAsset::Parse("ui/NetCheck.screen", ReadFile(CONTENT / "ui/NetCheck.screen.json"));
        EXPECT_TRUE(asset);
        return asset ? NetCheck::Create(*asset) : nullptr;
    }
};

TEST_F(NetCheckTest, OverlayBlocksWhileOfflineAndBlinksOnceAsItComesUp) {
    NetCheck* check = MakeOverlay();
    ASSERT_NE(check, nullptr);
    zv::GameObject* screen = OpenFixture();
    ASSERT_NE(screen, nullptr);
    auto* confirm = Find<zv::Button>(*screen, "Confirm");
    int clicks = 0;
    confirm->OnClick.Add([&] { ++clicks; });
    // It rides above every screen and outlives the scene.
    EXPECT_EQ(check->Owner().GetScene(), zv::SceneManager::KeepAliveScene());
    EXPECT_GT(check->GetRectTransform().Canvas()->SortOrder(), 0);

    zv::HeadlessDriver driver;
    driver.RunFrames(2);
    EXPECT_FLOAT_EQ(check->m_Canvas->Alpha(), 0);
    // Two frames have run, so frame 2 is the next one. This tap proves the button can be hit,
    // without which the blocked tap later would mean nothing.
    driver.ScriptTap(2, Centre(confirm->GetRectTransform()));
    driver.RunFrames(3);
    ASSERT_EQ(clicks, 1) << "online, touches pass through";

    // Read before the network drops, since the blink changes this alpha; it is the level the
    // backdrop must return to.
    const float authored = check->m_Back->Alpha();
    zv::Network::SetReachableOverride(false);
    // Scheduled for the very frame in which the overlay has to appear, so blocking that began one
    // frame late would let the click through.
    driver.ScriptTap(driver.FramesRun(), Centre(confirm->GetRectTransform()));
    driver.RunFrames(1);
    EXPECT_TRUE(check->m_Show);
    EXPECT_FLOAT_EQ(check->m_Canvas->Alpha(), 1) << "up in the frame the network dropped";
    EXPECT_TRUE(NetCheck::IsShowing());
    driver.RunFrames(2);
    EXPECT_EQ(clicks, 1) << "the click under the overlay is not delivered";

    // The backdrop dips to clear and back twice within 0.6 s, then holds while still offline.
    int dips = 0;
    // Remembers whether the previous frame was below a fifth of the authored alpha, so a dip
    // counts once, on the way down. With 0.8 authored the limit is 0.16, and alphas 0.5, 0.1,
    // 0.05, 0.4, 0.1 make two dips.
    bool low = false;
    // At 60 frames a second, 36 frames are the 0.6 s of blinking; the other 60 check that the
    // backdrop then stays steady.
    for (int frame = 0; frame < 36 + 60; ++frame) {
        driver.RunFrames(1);
        const float a = check->m_Back->Alpha();
        if (!low && a < authored * 0.2f) ++dips;
        low = a < authored * 0.2f;
        if (frame >= 36) {
            EXPECT_FLOAT_EQ(a, authored) << "frame " << frame;
        }
    }
    EXPECT_EQ(dips, 2);
    EXPECT_FLOAT_EQ(check->m_Canvas->Alpha(), 1);

    zv::Network::SetReachableOverride(true);
    driver.RunFrames(1);
    EXPECT_FALSE(check->m_Show);
    EXPECT_FLOAT_EQ(check->m_Canvas->Alpha(), 0) << "gone in the first frame the network is back";
    driver.ScriptTap(driver.FramesRun(), Centre(confirm->GetRectTransform()));
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(NetCheckTest, OverlaySurvivesASceneChange) {
    NetCheck* check = MakeOverlay();
    ASSERT_NE(check, nullptr);
    // The Refs turn empty when their objects are destroyed, so they can be tested after the
    // unload, when a raw pointer might dangle.
    zv::Ref<NetCheck> ref(check);
    zv::Ref<zv::GameObject> screen(OpenFixture());
    zv::Scene* old = zv::SceneManager::ActiveScene();
    zv::Scene* next = zv::SceneManager::CreateScene("Next");
    ASSERT_NE(next, nullptr);
    zv::SceneManager::SetActiveScene(next);
    zv::SceneManager::UnloadSceneAsync(old);
    zv::HeadlessDriver driver;
    // The unload is asynchronous, so frames must run before its effect is checked.
    driver.RunFrames(2);
    EXPECT_FALSE(screen) << "the scene's own screens went with it";
    ASSERT_TRUE(ref);
    zv::Network::SetReachableOverride(false);
    driver.RunFrames(1);
    EXPECT_FLOAT_EQ(ref->m_Canvas->Alpha(), 1);
}

TEST_F(NetCheckTest, KeysClickNothingWhileOfflineOrUnderTheCurtain) {
    ASSERT_NE(MakeOverlay(), nullptr);
    zv::GameObject* screen = OpenFixture();
    ASSERT_NE(screen, nullptr);
    int closes = 0;
    Find<zv::Button>(*screen, "Close")->OnClick.Add([&] { ++closes; });
    zv::HeadlessDriver driver;
    driver.RunFrames(1);
    auto press = [&] {
        driver.ScriptKey(driver.FramesRun(), zv::Key::Escape, true);
        driver.ScriptKey(driver.FramesRun() + 1, zv::Key::Escape, false);
        driver.RunFrames(3);
    };
    zv::Network::SetReachableOverride(false);
    press();
    EXPECT_EQ(closes, 0);
    // Back online before the curtain goes up, so that the curtain alone can account for the next
    // ignored key.
    zv::Network::SetReachableOverride(true);
    zv::UiTransition* curtain = zv::UiTransition::Create();
    curtain->SetFactor(0.5f);
    press();
    EXPECT_EQ(closes, 0);
    // The curtain object still exists, but at factor 0 it lets keys through. A count of exactly 1
    // also shows that the two ignored presses were not kept for later.
    curtain->SetFactor(0);
    press();
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace gameui::test
