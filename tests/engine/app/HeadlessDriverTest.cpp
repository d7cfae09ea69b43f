/*
 * Runs the main loop without a window and checks time, scripted input, PNG captures and the ways a
 * run can end. Input is scripted by frame index and handed to Input when RunFrames reaches that
 * frame, so a test reads the static Input and Time after each call to see what the game saw.
 * Drawing takes place only after EnableFrames, and a capture stores what the draw callback drew in
 * its frame.
 */
#include "engine/app/HeadlessDriver.h"

#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using zv::HeadlessDriver;
using zv::Input;
using zv::Key;
using zv::PointerPhase;
using zv::Time;
using zv::Vec2;

namespace {

class HeadlessDriverTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Dir = zv_test::MakeTempFolder("zv_headless");
        fs::create_directories(m_Dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

// What the game could see of the input during one frame.
struct Seen {
    std::vector<zv::PointerEvent> Pointers;
    Vec2 Axis;
    // WDown is taken from GetKeyDown, the press itself, and WHeld from GetKey, the state while the
    // key stays down. The frame of the press shows both.
    bool WDown = false, WHeld = false;
};

} // namespace

TEST_F(HeadlessDriverTest, FramesHaveAFixedTimeSoTimeAdvancesExactly) {
    HeadlessDriver driver;
    // RunFrames returns the frames run by this call, while FramesRun adds up over the driver's
    // life.
    EXPECT_EQ(driver.RunFrames(120), 120);
    EXPECT_EQ(driver.FramesRun(), 120u);
    EXPECT_EQ(Time::FrameCount(), 120u);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
    // 120 frames of 1/60 s make 2 s. The tolerance covers the rounding of 120 additions.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2.0, 1e-5);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0f, 1e-4f);
    // At time scale 1 the scaled clock keeps pace.
    EXPECT_NEAR(Time::TimeSinceStart(), 2.0f, 1e-4f);
}

TEST_F(HeadlessDriverTest, ScriptedInputArrivesInItsFrame) {
    HeadlessDriver driver;
    // Script frames count from 0, so frame 3 is the fourth frame run and ends up in seen[3].
    driver.ScriptPointer(3, PointerPhase::Down, {100, 200});
    driver.ScriptPointer(3, PointerPhase::Move, {110, 210}); // same frame: order kept
    driver.ScriptAxis(2, {1, 0});
    driver.ScriptKey(4, Key::W, true);
    driver.ScriptPointer(5, PointerPhase::Up, {120, 220});
    // One tap spans two frames: pointer 2 goes down in frame 6 and up in frame 7.
    driver.ScriptTap(6, {5, 6}, 2);
    driver.ScriptClearAxis(6);

    std::vector<Seen> seen;
    // Running one frame per call leaves that frame's input readable until the next call, so each
    // entry of seen holds exactly one frame.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(driver.RunFrames(1), 1);
        seen.push_back(
            {Input::PointerEvents(), Input::MoveAxis(), Input::GetKeyDown(Key::W), Input::GetKey(Key::W)});
        if (i == 4) driver.ScriptKey(1, Key::W, false); // already past: lands in frame 5
    }

    for (std::size_t f : {0u, 1u, 2u, 4u})
        EXPECT_TRUE(seen[f].Pointers.empty()) << "frame " << f;
    ASSERT_EQ(seen[3].Pointers.size(), 2u);
    EXPECT_EQ(seen[3].Pointers[0].Phase, PointerPhase::Down);
    EXPECT_EQ(seen[3].Pointers[0].Position, Vec2(100, 200));
    EXPECT_EQ(seen[3].Pointers[1].Phase, PointerPhase::Move);
    ASSERT_EQ(seen[5].Pointers.size(), 1u);
    EXPECT_EQ(seen[5].Pointers[0].Phase, PointerPhase::Up);
    EXPECT_EQ(seen[5].Pointers[0].Position, Vec2(120, 220));
    ASSERT_EQ(seen[6].Pointers.size(), 1u);
    EXPECT_EQ(seen[6].Pointers[0].Id, 2);
    EXPECT_EQ(seen[6].Pointers[0].Phase, PointerPhase::Down);
    ASSERT_EQ(seen[7].Pointers.size(), 1u);
    EXPECT_EQ(seen[7].Pointers[0].Phase, PointerPhase::Up);

    // The axis holds from frame 2 and is cleared at frame 6; W then counts again.
    const Vec2 axis[] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 0}};
    // A scripted axis is a state, not an event: set once at frame 2, it still reads {1, 0} in
    // frames 3 to 5, until the clear.
    for (std::size_t f = 0; f < 8; ++f)
        EXPECT_EQ(seen[f].Axis, axis[f]) << "frame " << f;
    EXPECT_TRUE(seen[4].WDown);
    EXPECT_TRUE(seen[4].WHeld);
    EXPECT_FALSE(seen[5].WHeld);
}

TEST_F(HeadlessDriverTest, CapturesTheRequestedFrameAsPng) {
    HeadlessDriver driver;
    ASSERT_TRUE(driver.EnableFrames(32, 16));
    int draws = 0;
    driver.SetDrawCallback([&](zv::Renderer& r) {
        // Each frame draws a different grey, so the PNG tells which frame it holds.
        float grey = float(draws++) * 0.2f;
        // The rect covers only the left half of the 32 pixel wide frame, so the right half shows
        // the clear colour.
        r.FillRect({0, 0, 16, 16}, {grey, grey, grey, 1});
    });
    const fs::path png = m_Dir / "frame2.png";
    driver.CaptureFrame(2, png.string());
    fs::create_directories(m_Dir / "taken.png");
    driver.CaptureFrame(3, (m_Dir / "taken.png").string()); // a folder in the way
    // The capture that cannot be written is counted and does not stop the run: all four frames are
    // still run and drawn.
    EXPECT_EQ(driver.RunFrames(4), 4);
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(driver.CapturesWritten(), 1);
    EXPECT_EQ(driver.CapturesFailed(), 1);

    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    // A known format of 4 bytes a pixel lets the checks below read the pixels as Uint32, whatever
    // format the PNG loader chose.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 32);
    Uint8 r, g, b, a;
    // The pitch is in bytes, so pitch / 4 is the number of pixels in a row. This reads pixel (4,
    // 4), inside the grey rect; the later one, (20, 4), lies to the right of it.
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[4 * (s->pitch / 4) + 4], s->format, &r, &g, &b, &a);
    EXPECT_NEAR(r, 102, 1); // 0.4 of full: the third frame
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[4 * (s->pitch / 4) + 20], s->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 0); // cleared to black outside the rect
    SDL_FreeSurface(s);
}

TEST_F(HeadlessDriverTest, WithoutFramesNothingIsDrawn) {
    HeadlessDriver driver;
    int draws = 0;
    // EnableFrames was not called, so the callback is never reached and the renderer has no
    // backend.
    driver.SetDrawCallback([&](zv::Renderer&) { ++draws; });
    driver.RunFrames(3);
    EXPECT_EQ(draws, 0);
    EXPECT_FALSE(driver.GetRenderer().HasBackend());
}

TEST_F(HeadlessDriverTest, RunUntilStopsWhenTheConditionHolds) {
    HeadlessDriver driver;
    // The condition ends the run long before the limit: it holds once 10 frames have run, out of
    // the 100 allowed.
    EXPECT_TRUE(driver.RunUntil([] { return Time::FrameCount() >= 10; }, 100));
    EXPECT_EQ(driver.FramesRun(), 10u);
    EXPECT_TRUE(driver.RunUntil([] { return true; }, 0)); // already true: no frame needed
    // The limit is reached with the condition still false, which gives false. These 5 frames add
    // to the 10 before, hence 15.
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 5));
    EXPECT_EQ(driver.FramesRun(), 15u);
}

TEST_F(HeadlessDriverTest, AQuitRequestEndsTheRun) {
    HeadlessDriver driver;
    driver.ScriptPointer(0, PointerPhase::Down, {1, 1});
    Input::QueueQuit(); // a closed window, as the window driver would report it
    // The frame that takes in the quit is finished and counted, so the first call gives 1. The
    // quit stays in force, so the next call runs no frame.
    EXPECT_EQ(driver.RunFrames(10), 1);
    EXPECT_EQ(driver.RunFrames(10), 0);
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 10));

    // The game asking to quit from inside a frame ends the run after that frame.
    Input::Reset();
    int draws = 0;
    driver.EnableFrames(8, 8);
    driver.SetDrawCallback([&](zv::Renderer&) {
        // Asked for during the third draw, so the third frame still counts and the run ends with 3
        // of the 10 frames.
        if (++draws == 3) zv::MainLoop::RequestQuit();
    });
    EXPECT_EQ(driver.RunFrames(10), 3);
}
