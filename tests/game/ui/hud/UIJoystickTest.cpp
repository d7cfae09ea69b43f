// The movement stick, driven by pointer events through the interface's event system and by
// the movement keys, steering the local player in the game-like scene.
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/widgets/Text.h"
#include "tests/game/ui/hud/HudWorld.h"

namespace hud::test {
namespace {

using PlayerUIInput::UIJoystick;
using zv::PointerPhase;

// Adds a local player to HudWorld and leaves the stick to each test, since one test must set the
// window size first and another needs a second stick. Pointer and key events are scripted on the
// driver for a given frame number and take effect only when that frame runs, so the helpers both
// script the events and run the frames.
class Stick : public HudWorld {
protected:
    void SetUp() override {
        HudWorld::SetUp();
        Local = MakePlayer();
        ASSERT_NE(Local, nullptr);
    }
    UIJoystick* MakeStick() {
        UIJoystick* stick = UIJoystick::CreateFromContent();
        EXPECT_NE(stick, nullptr);
        Frames(1);
        return stick;
    }
    // Presses at `at` and drags by `by` window pixels (past the drag threshold in steps).
    void PressAndDrag(zv::Vec2 at, zv::Vec2 by) {
        // FramesRun gives the number of the next frame to run. A drag of 60 pixels is thus at 0 on
        // frame f, 30 on f + 1 and 60 on f + 2, and the three frames play it out. The pointer
        // stays down until Release.
        const std::uint64_t f = Driver->FramesRun();
        Driver->ScriptPointer(f, PointerPhase::Down, at);
        Driver->ScriptPointer(f + 1, PointerPhase::Move, at + by * 0.5f);
        Driver->ScriptPointer(f + 2, PointerPhase::Move, at + by);
        Frames(3);
    }
    void Release(zv::Vec2 at) {
        Driver->ScriptPointer(Driver->FramesRun(), PointerPhase::Up, at);
        Frames(1);
    }
    static float BaseWidthPixels(UIJoystick& s) {
        // Size is in canvas units while the pointer moves in window pixels, so the canvas scale
        // converts it.
        return s.containerRect->Size().x * s.containerRect->Canvas()->ScaleFactor();
    }
    static float Alpha(UIJoystick& s) { return s.canvasGroup->Alpha(); }
    // A missing entry reads as 1, the state of a fresh profile; the first touch stores 0.
    static int StoredFirstPlay() { return zv::Store::Instance().GetInt(UIJoystick::FIRST_PLAY_KEY, 1); }

    FirstPlayerController* Local = nullptr;
};

TEST_F(Stick, AFifthOfTheBaseToTheRightGivesHalfAndWalksThePlayerRightAtAnyWindowShape) {
    for (zv::Vec2 window : {zv::Vec2{640, 1136}, zv::Vec2{1136, 640}}) {
        // Set before the stick is made, so that it is built and measured for this window.
        zv::UiSystem::SetScreenSize(window);
        UIJoystick* stick = MakeStick();
        ASSERT_NE(stick, nullptr);
        EXPECT_EQ(Alpha(*stick), 0);
        ArenaHooks::Instance().SetMatchState(MatchState::Playing);
        const zv::Vec2 press{window.x * 0.45f, window.y * 0.7f};
        const float fifth = BaseWidthPixels(*stick) / 5;

        // A press alone moves nothing; the stick appears under the pointer.
        Driver->ScriptPointer(Driver->FramesRun(), PointerPhase::Down, press);
        Frames(1);
        EXPECT_EQ(stick->MoveInput, (zv::Vec2{0, 0})) << window.x;
        EXPECT_EQ(Alpha(*stick), 1);
        Frames(1);
        const zv::Vec2 base = stick->containerRect->ScreenPosition();
        EXPECT_NEAR(base.x, press.x, 0.5f) << window.x;
        EXPECT_NEAR(base.y, press.y, 0.5f) << window.x;
        Release(press);

        const float startX = Local->Position().x;
        PressAndDrag(press, {fifth, 0});
        // The output is the drag divided by the base width, times 2.5: a fifth gives 0.2 * 2.5 =
        // 0.5, and the two fifths below reach the full 1.
        EXPECT_NEAR(stick->MoveInput.x, 0.5f, 1e-3f) << window.x;
        EXPECT_NEAR(stick->MoveInput.y, 0.0f, 1e-3f) << window.x;
        Driver->ScriptPointer(Driver->FramesRun(), PointerPhase::Move, press + zv::Vec2{2 * fifth, 0});
        Frames(1);
        EXPECT_NEAR(stick->MoveInput.x, 1.0f, 1e-3f) << window.x;
        Frames(20);
        EXPECT_GT(Local->Position().x, startX + 20) << window.x;

        Release(press + zv::Vec2{2 * fifth, 0});
        EXPECT_EQ(stick->MoveInput, (zv::Vec2{0, 0}));
        EXPECT_EQ(Alpha(*stick), 0);
        EXPECT_EQ(stick->containerRect->AnchoredPosition(), stick->FirstPos());
        // Removes the whole canvas when the stick has one, so the next window's stick does not
        // share the scene with this one.
        zv::GameObject::DestroyImmediate(
            stick->containerRect->Canvas() ? &stick->containerRect->Canvas()->Owner() : &stick->Owner());
        // Back to Wait, so that setting Playing in the next pass is a change of state again.
        ArenaHooks::Instance().SetMatchState(MatchState::Wait);
    }
}

TEST_F(Stick, InvertedXPointsTheKnobRightWhileTheOutputGoesLeft) {
    UIJoystick* stick = MakeStick();
    stick->invertXOutputValue = true;
    const zv::Vec2 press{200, 800};
    PressAndDrag(press, {BaseWidthPixels(*stick) / 5, 0});
    EXPECT_NEAR(stick->MoveInput.x, -0.5f, 1e-3f);
    // Up turned a quarter clockwise.
    EXPECT_NEAR(stick->handleRect->GetTransform().LocalRotationZ(), -90.0f, 0.1f);
}

TEST_F(Stick, ThePlayersCleanUpWhileHeldZeroesTheOutputAtOnce) {
    UIJoystick* stick = MakeStick();
    const zv::Vec2 press{300, 900};
    PressAndDrag(press, {60, 0});
    ASSERT_GT(stick->MoveInput.x, 0);
    // No frame runs between this call and the checks, so the output has to be cleared inside the
    // clean-up itself.
    Local->CleanUp();
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{0, 0}));
    EXPECT_FALSE(stick->IsHeld());
    // The finger still down and moving gives nothing until it presses again.
    Driver->ScriptPointer(Driver->FramesRun(), PointerPhase::Move, press + zv::Vec2{90, 0});
    Frames(1);
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{0, 0}));
}

TEST_F(Stick, AFreshProfilesHintPulsesAtTheFirstMatchStateChangeUntilTheFirstTouch) {
    UIJoystick* stick = MakeStick();
    EXPECT_FALSE(stick->HintRunning());
    EXPECT_EQ(stick->MoveTip->Alpha(), 0);
    ArenaHooks::Instance().SetMatchState(MatchState::Playing);
    // The hint starts inside the state change, before a frame has run.
    EXPECT_TRUE(stick->HintRunning());
    EXPECT_EQ(Alpha(*stick), 1);
    EXPECT_EQ(stick->MoveTip->Alpha(), 1);
    EXPECT_FALSE(stick->MoveTip->GetText().empty());
    Frames(27); // half a pulse: growing towards 1.3
    EXPECT_GT(stick->MoveTip->GetTransform().LocalScale().x, 1.1f);
    // Showing the hint is not enough to use it up; only the touch below stores 0.
    EXPECT_EQ(StoredFirstPlay(), 1);

    PressAndDrag({300, 900}, {30, 0});
    EXPECT_EQ(StoredFirstPlay(), 0);
    EXPECT_TRUE(stick->MoveTip->GetText().empty());

    // The next scene's stick remembers: no hint at its match-state change.
    UIJoystick* next = MakeStick();
    // Playing is already set, so a different state is needed to make a change the new stick can
    // react to.
    ArenaHooks::Instance().SetMatchState(MatchState::Shoping);
    EXPECT_FALSE(next->HintRunning());
    EXPECT_EQ(Alpha(*next), 0);
}

TEST_F(Stick, KeysWalkThePlayerWithTheStickHiddenAndAHeldStickWins) {
    UIJoystick* stick = MakeStick();
    ArenaHooks::Instance().SetMatchState(MatchState::Playing);
    const float startX = Local->Position().x;
    // D is never let go in this test; the later steps rely on it still being down.
    Driver->ScriptKey(Driver->FramesRun(), zv::Key::D, true);
    Frames(20);
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{1, 0}));
    EXPECT_EQ(Alpha(*stick), 0);
    EXPECT_GT(Local->Position().x, startX + 20);
    EXPECT_EQ(StoredFirstPlay(), 0); // a key move counts as the first touch

    const zv::Vec2 press{400, 900};
    PressAndDrag(press, {-60, 0});
    // The stick points left while D still asks for right, so the two are not added together.
    EXPECT_LT(stick->MoveInput.x, 0);
    Release(press + zv::Vec2{-60, 0});
    Frames(1);
    // With the stick released, the key that is still down takes over again without a new press.
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{1, 0}));

    // The player's clean-up silences the held key until a key is pressed again.
    Local->CleanUp();
    Frames(5);
    EXPECT_EQ(stick->MoveInput, (zv::Vec2{0, 0}));
    Driver->ScriptKey(Driver->FramesRun(), zv::Key::W, true);
    Frames(1);
    // D is still down beside W, so the expected value is taken from the input's own axis instead
    // of a fixed vector. The new press brings back the silenced key as well.
    EXPECT_EQ(stick->MoveInput, zv::Input::MoveAxis());
    EXPECT_GT(stick->MoveInput.y, 0);
}

} // namespace
} // namespace hud::test
