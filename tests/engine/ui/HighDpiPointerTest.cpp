#include <SDL.h>

#include "engine/app/WindowDriver.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {

class HighDpiPointer : public test::UiTest {
protected:
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Resize(int w, int h) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        e.window.data1 = w;
        e.window.data2 = h;
        return e;
    }
};

} // namespace

TEST_F(HighDpiPointer, RatioIsOutputOverWindowSize) {
    struct Case {
        WindowDriver::Size Window, Output;
        Vec2 Scale;
    };
    const Case cases[] = {
        {{405, 720}, {405, 720}, {1, 1}},                                      // an ordinary screen
        {{405, 720}, {810, 1440}, {2, 2}},                                     // a double-density one
        {{400, 600}, {600, 1200}, {1.5f, 2}}, {{0, 720}, {810, 1440}, {1, 1}}, // sizes not known yet
        {{405, 720}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const Vec2 s = WindowDriver::PointerScaleFor(c.Window, c.Output);
        EXPECT_FLOAT_EQ(s.x, c.Scale.x) << c.Window.Width << " -> " << c.Output.Width;
        EXPECT_FLOAT_EQ(s.y, c.Scale.y) << c.Window.Height << " -> " << c.Output.Height;
    }
}

// SDL's mouse, touch and window sizes come in window pixels; Input hands them on in output
// pixels, and what is queued directly (scripts) is taken as output pixels already.
TEST_F(HighDpiPointer, InputScalesSdlPositionsAndSizes) {
    Input::SetPointerScale({2, 2});
    Input::HandleSdlEvent(Resize(320, 568));
    Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Input::HandleSdlEvent(Mouse(SDL_MOUSEMOTION, 30, 41));
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Input::HandleSdlEvent(finger); // no window to measure: a fraction of the size queued above
    Input::QueuePointer(PointerPhase::Up, Input::MOUSE_POINTER, {7, 9});
    Input::BeginFrame();
    EXPECT_EQ(Input::WindowWidth(), 640);
    EXPECT_EQ(Input::WindowHeight(), 1136);
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].Position, (Vec2{20, 40}));
    EXPECT_EQ(events[1].Position, (Vec2{60, 82}));
    EXPECT_EQ(events[2].Position, (Vec2{320, 284}));
    EXPECT_EQ(events[3].Position, (Vec2{7, 9}));

    for (Vec2 bad : {Vec2{0, 2}, Vec2{-1, 2}, Vec2{NAN, 2}, Vec2{INFINITY, 2}}) {
        Input::SetPointerScale(bad);
        EXPECT_EQ(Input::PointerScale(), (Vec2{1, 2}));
    }
    Input::Reset();
    EXPECT_EQ(Input::PointerScale(), (Vec2{1, 1}));
}

// On a double-density screen a click at window pixels lands on the button drawn there, not on
// the one drawn at the same numbers in output pixels.
TEST_F(HighDpiPointer, ClicksHitWhatIsDrawnUnderThem) {
    UiCanvas* canvas = MakeScreen();
    Button* left = UiDefaultControls::CreateButton(&canvas->GetTransform(), "Left", "left", {200, 100});
    Button* right = UiDefaultControls::CreateButton(&canvas->GetTransform(), "Right", "right", {200, 100});
    left->GetRectTransform().SetAnchoredPosition({-160, 0});
    right->GetRectTransform().SetAnchoredPosition({160, 0});
    int leftClicks = 0, rightClicks = 0;
    left->OnClick.Add([&] { ++leftClicks; });
    right->OnClick.Add([&] { ++rightClicks; });

    // A 640 x 1136 window drawn at 1280 x 2272 (the size the interface is drawn at): the
    // right button's centre is at output x 960, window x 480; output x 480 would be inside
    // the left one.
    UiSystem::SetScreenSize({1280, 2272});
    Input::SetPointerScale({2, 2});
    HeadlessDriver driver;
    Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 480, 568));
    driver.RunFrames(1);
    Input::HandleSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 480, 568));
    driver.RunFrames(1);
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);
}
