/*
 * Checks the frame rate label and the panel anchor by feeding the engine chosen frame lengths and
 * screen sizes. The counter gathers frames, and at each refresh it writes its reading to the label
 * in a colour picked from its gradient. The anchor is checked both as a plain calculation and as
 * the value a panel receives in its first frame.
 */
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/startup/FixScreen.h"
#include "game/frame/startup/FrameRate.h"
#include "tests/game/frame/startup/StartupWorld.h"

namespace {

class FrameRateDisplay : public StartupWorld {
protected:
    // Builds the label first and then hands it to the counter, which writes its reading there.
    FrameRate* Make() {
        zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
        zv::GameObject* label = zv::RectTransform::CreateElement("Fps", &canvas->Owner().GetTransform());
        text = label->AddComponent<zv::Text>();
        auto* counter = zv::GameObject::Create("FrameRate")->AddComponent<FrameRate>();
        counter->TextUI = text;
        return counter;
    }
    // Passes 1/fps as the length of each frame, so the rate is exact and does not depend on the
    // machine.
    static void RunAt(int fps, int frames) {
        for (int i = 0; i < frames; ++i)
            zv::MainLoop::Frame(1.0f / static_cast<float>(fps));
    }
    zv::Text* text = nullptr;
};

TEST_F(FrameRateDisplay, SteadyThirtyFramesShowsThirtyColouredByTheGradient) {
    FrameRate* counter = Make();
    // On a black-to-white ramp the colour shows the position directly: 0.51 of 255 is 130, which
    // is 82 in hex for each channel.
    counter->textGradient = zv::ColorGradient(zv::Color{0, 0, 0, 1}, zv::Color{1, 1, 1, 1});
    // Thirteen frames last 0.433 s, just past the due time, so the refresh falls on the last frame
    // and the sums below are still at zero.
    RunAt(30, 13); // the first refresh falls due 0.4 s after start
    EXPECT_EQ(counter->framerate, "30");
    // 30 x 0.017 = 0.51 along a black-to-white ramp.
    EXPECT_EQ(text->GetText(), "<b>FPS:</b> <color=#828282>30</color>");
    EXPECT_EQ(counter->frames, 0);
    EXPECT_FLOAT_EQ(counter->accum, 0.0f);
}

TEST_F(FrameRateDisplay, PausedGameReadsZeroAndAStalledFrameIsSkipped) {
    FrameRate* counter = Make();
    RunAt(60, 2);
    zv::Time::SetTimeScale(0);
    // Fifty frames last 0.83 s, enough for two refreshes. The first may still include the two
    // frames run before the pause.
    RunAt(60, 50); // the second refresh counts paused frames only
    EXPECT_EQ(counter->framerate, "0");
    zv::MainLoop::Frame(0); // no time passed: nothing to divide by
    EXPECT_EQ(counter->rate, 0);
    EXPECT_FALSE(std::isnan(counter->accum));
}

TEST_F(FrameRateDisplay, SettingOffHidesTheCounterAndCountsNothing) {
    auto* settings = zv::GameObject::Create("Settings")->AddComponent<CurrentSettings>();
    FrameRate* counter = Make();
    settings->ShowFrameRate = false;
    // A full second would be long enough for a refresh if the counter were running.
    RunAt(60, 60);
    EXPECT_FALSE(counter->countFPS);
    EXPECT_FALSE(text->Owner().ActiveSelf());
    EXPECT_EQ(counter->frames, 0);
    EXPECT_TRUE(counter->framerate.empty());
}

TEST(FixScreenAnchor, UpperAnchorFollowsTheSafeAreasBottomInset) {
    struct Case {
        zv::Rect Safe;
        float Height;
        float Upper;
    };
    // In the first row an inset of 100 on a height of 2000 takes off 0.05 and leaves 0.95. A
    // height of zero gives 1 instead of a division by zero.
    const Case cases[] = {
        {{0, 100, 1000, 1900}, 2000, 0.95f},
        {{0, 0, 1000, 2000}, 2000, 1.0f},
        {{0, 0, 0, 0}, 0, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FixScreen::UpperAnchorFor(c.Safe, c.Height), c.Upper) << c.Safe.y << " " << c.Height;
}

TEST_F(FrameRateDisplay, FixScreenSetsThePanelsUpperRightAnchorAtStart) {
    zv::Device::SetScreenDefaults(1000, 2000);
    zv::Device::SetSafeArea(zv::Rect{0, 100, 1000, 1900});
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
    zv::GameObject* panel = zv::RectTransform::CreateElement("Panel", &canvas->Owner().GetTransform());
    panel->AddComponent<FixScreen>();
    Frame();
    EXPECT_FLOAT_EQ(zv::RectTransform::Of(*panel)->AnchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(zv::RectTransform::Of(*panel)->AnchorMax().y, 0.95f);
    // The safe area and screen size are set through static calls and not on the panel, so they are
    // set back by hand here.
    zv::Device::SetSafeArea(std::nullopt);
    zv::Device::SetScreenDefaults(640, 1136);
}

} // namespace
