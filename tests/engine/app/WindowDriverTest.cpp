#include "engine/app/WindowDriver.h"

#include <cstdlib>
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
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using zv::WindowDriver;

TEST(WindowDriver, DefaultWindowIsThePortraitCanvasFittedToTheScreen) {
    struct Case {
        int usableW, usableH;
        int w, h;
    };
    const Case cases[] = {
        {1920, 1080, 405, 720}, // room to spare: the default size
        {0, 0, 405, 720},       // screen size unknown
        {1024, 768, 389, 691},  // short screen: 90 % of its height
        {300, 2000, 270, 479},  // narrow screen: 90 % of its width
    };
    for (const Case& c : cases) {
        WindowDriver::Size s = WindowDriver::FitPortrait(c.usableW, c.usableH);
        EXPECT_EQ(s.Width, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(s.Height, c.h) << c.usableW << "x" << c.usableH;
    }
}

// Under the dummy video driver (set for every test) there is no vsync renderer:
// the driver must fall back, draw, pace itself and close on a quit event.
TEST(WindowDriver, RunsFramesUnderTheDummyVideoDriverAndQuitsOnClose) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    zv::Log::SetConsole(false);
    zv::MainLoop::Reset();
    zv::Time::Reset();
    zv::Input::Reset();
    const fs::path folder = zv_test::MakeTempFolder("zv_window");
    const fs::path png = folder / "frame.png";
    {
        WindowDriver driver;
        zv::Log::Capture log;
        ASSERT_TRUE(driver.Open({"Zervane test", 120, 200, true}));
        EXPECT_TRUE(driver.GetRenderer().HasBackend());
        EXPECT_FALSE(driver.GetRenderer().IsVsync());
        EXPECT_FALSE(driver.PacedByVsync());
        EXPECT_TRUE(log.Contains("frame limiter"));

        int draws = 0;
        bool saved = false;
        driver.SetDrawCallback([&](zv::Renderer& r) {
            ++draws;
            r.FillRect({0, 0, 60, 200}, {0, 0, 1, 1});
            if (draws == 2) saved = r.SavePng(png.string());
        });
        EXPECT_EQ(driver.RunFrames(3), 3);
        EXPECT_EQ(draws, 3);
        EXPECT_EQ(zv::Time::FrameCount(), 3u);
        EXPECT_EQ(zv::Input::WindowWidth(), 120); // the window's size reaches Input in the first frame
        ASSERT_TRUE(saved);

        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_EQ(driver.Run(), 0); // returns once the quit arrives
        EXPECT_EQ(draws, 4);        // the frame that saw the quit still finished
        driver.Close();
        EXPECT_FALSE(driver.IsOpen());
        driver.Close();
    }
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[100 * (s->pitch / 4) + 30], s->format, &r, &g, &b, &a);
    EXPECT_EQ(b, 255);
    SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[100 * (s->pitch / 4) + 90], s->format, &r, &g, &b, &a);
    EXPECT_EQ(b, 0);
    SDL_FreeSurface(s);
    fs::remove_all(folder);
    zv::Input::Reset();
    zv::Time::Reset();
}

// A scripted run must not see how long its frames took: slow frames still stand for the
// fixed frame time each, and the game's clocks add up to exactly that.
TEST(WindowDriver, AFixedFrameTimeIgnoresHowLongFramesTake) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    zv::Log::SetConsole(false);
    zv::MainLoop::Reset();
    zv::Time::Reset();
    zv::Input::Reset();
    {
        WindowDriver driver;
        zv::WindowSettings settings{"Zervane test", 120, 200, true};
        settings.FixedFrameTime = 1.0f / 60.0f;
        ASSERT_TRUE(driver.Open(settings));
        std::vector<float> frameTimes;
        driver.SetDrawCallback([&](zv::Renderer&) {
            frameTimes.push_back(zv::Time::UnscaledDeltaTime());
            SDL_Delay(40); // a frame far slower than the target rate
        });
        EXPECT_EQ(driver.RunFrames(4), 4);
        EXPECT_EQ(frameTimes, std::vector<float>(4, 1.0f / 60.0f));
        EXPECT_NEAR(zv::Time::UnscaledTime(), 4.0f / 60.0f, 1e-6f);
    }
    zv::Input::Reset();
    zv::Time::Reset();
}

TEST(WindowDriver, WithoutADisplayOpenFailsAndSaysSo) {
    // No display of any kind, and no driver asked for: SDL may only fall back to one that
    // draws nowhere.
    struct SavedEnv {
        const char* Name;
        std::string Value;
        bool Set;
    } saved[] = {{"SDL_VIDEODRIVER", "", false}, {"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}};
    for (SavedEnv& e : saved) {
        if (const char* v = std::getenv(e.Name)) {
            e.Value = v;
            e.Set = true;
        }
        ::unsetenv(e.Name);
    }
    zv::Log::SetConsole(false);
    zv::MainLoop::Reset();
    {
        WindowDriver driver;
        zv::Log::Capture log;
        EXPECT_FALSE(driver.Open({"Zervane test", 120, 200, true}));
        EXPECT_TRUE(driver.NoDisplay());
        EXPECT_TRUE(log.Contains("No "));
        EXPECT_FALSE(driver.GetRenderer().HasBackend());
    }
    for (const SavedEnv& e : saved)
        if (e.Set) ::setenv(e.Name, e.Value.c_str(), 1);

    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowDriver asked;
    EXPECT_TRUE(asked.Open({"Zervane test", 120, 200, true}));
    EXPECT_FALSE(asked.NoDisplay());
}
