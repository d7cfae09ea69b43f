/*
 * Exercises Device's browser launch, screen size, clock and quit hook through its static calls.
 * The fixture makes a small recorder program the browser, so a launch shows up as a file of
 * arguments in a directory of the test's own. A test opens an address and then waits for that
 * file, or, where no launch is expected, pauses and checks that none appeared. Device's settings
 * outlive a single test, so TearDown puts the overrides back.
 */
#include "engine/device/Device.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using zv::Device;

class DeviceTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side apart. Clearing the directory
        // first drops what an earlier process with the same id may have left.
        m_Dir = fs::temp_directory_path() / ("zv_device_" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_Out = m_Dir / "argv";
        // Set before any launch because the child inherits the environment. Without the variable
        // the recorder exits with 2 and writes nothing.
        setenv("ZV_ARGV_OUT", m_Out.c_str(), 1);
        Device::SetBrowserCommand(ZV_ARGV_RECORDER);
        // Forced off because with SDL video not started Device counts as headless and would only
        // log the address.
        Device::SetHeadless(false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Device::SetHeadless(std::nullopt);
        Device::SetBrowserCommand("xdg-open");
        Device::SetSafeArea(std::nullopt);
        Device::SetScreenDefaults(640, 1136);
        Device::SetUtcNowOverride(std::nullopt);
        Device::SetQuitHook(nullptr);
        fs::remove_all(m_Dir);
    }
    // The recorder's arguments, split at their NULs; waits for the child to
    // write them (the guard only stops a broken launch from hanging the run).
    std::vector<std::string> RecordedArgs() {
        auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(m_Out) && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // If the wait ran out there is no file, the read yields nothing and the list is empty, so
        // the caller's check fails instead of the run hanging.
        std::ifstream in(m_Out, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::size_t start = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Each NUL closes one argument, so an empty argument is kept: the bytes of "a", NUL,
            // NUL give "a" and "".
            if (all[i] == '\0') {
                args.push_back(all.substr(start, i - start));
                start = i + 1;
            }
        }
        return args;
    }
    fs::path m_Dir;
    fs::path m_Out;
};

TEST_F(DeviceTest, BrowserGetsTheAddressAsOneArgumentAndNoShellSeesIt) {
    const std::string marker = (m_Dir / "ran").string();
    // Every shell form in here would create the marker file if a shell expanded it. ${IFS} takes
    // the place of a space, because an address with a real space is refused before any launch.
    const std::string url = "https://h.example/privacy.html?a=1&b=$(touch${IFS}" + marker + ")`touch${IFS}" +
                            marker + "`;touch${IFS}" + marker + "|cat'\"";
    ASSERT_TRUE(Device::OpenURL(url));
    auto args = RecordedArgs();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], url);
    // Checked only after the recorder's file was read, when the launch has already happened.
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DeviceTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* Url;
        bool Opens;
    };
    // The scheme matches in any letter case, something must follow the "//", and a space or line
    // break anywhere refuses the whole address.
    const Case cases[] = {
        {"HTTPS://h.example/velagreement.html", true},
        {"http://h.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://h.example/x", false},
        {"--help", false},
        {"https://", false},
        {"https://h.example/a b", false},
        {"https://h.example/\nx", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url);
        // A file left by the case before would satisfy RecordedArgs at once with the old address.
        fs::remove(m_Out);
        zv::Log::Capture capture;
        EXPECT_EQ(Device::OpenURL(c.Url), c.Opens);
        if (c.Opens) {
            EXPECT_EQ(RecordedArgs(), std::vector<std::string>{c.Url});
        } else {
            EXPECT_TRUE(capture.Contains("refused"));
        }
    }
    // Nothing was started for the refused ones.
    fs::remove(m_Out);
    // There is no event to wait for when nothing should start, so a fixed pause gives a wrongly
    // started child time to write.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(m_Out));
}

TEST_F(DeviceTest, HeadlessOnlyLogsTheAddressWithoutItsQuery) {
    // With no override Device decides for itself, and SDL video not being started is what makes it
    // headless here; the next check guards that precondition.
    Device::SetHeadless(std::nullopt);
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(Device::IsHeadless());
    zv::Log::Capture capture;
    EXPECT_FALSE(Device::OpenURL("https://h.example/FeedBack?info=13800138000"));
    EXPECT_TRUE(capture.Contains("https://h.example/FeedBack"));
    EXPECT_FALSE(capture.Contains("13800138000"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(m_Out));
}

TEST_F(DeviceTest, ScreenComesFromTheWindowElseFromTheDefaults) {
    EXPECT_EQ(Device::ScreenWidth(), 640);
    EXPECT_EQ(Device::ScreenHeight(), 1136);
    // With no safe area set, the whole screen is the safe area.
    EXPECT_EQ(Device::SafeArea(), (zv::Rect{0, 0, 640, 1136}));
    Device::SetScreenDefaults(1080, 2000);
    Device::SetSafeArea(zv::Rect{0, 100, 1080, 1900});
    EXPECT_EQ(Device::ScreenHeight(), 2000);
    EXPECT_EQ(Device::SafeArea(), (zv::Rect{0, 100, 1080, 1900}));
    // Cleared so that the last safe area check sees the window's size and not this override.
    Device::SetSafeArea(std::nullopt);

    Device::SetHeadless(std::nullopt);
    // SDL picks its video driver during initialisation, so the variable has to be set first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 360, 640, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_TRUE(Device::IsHeadless());
    EXPECT_EQ(Device::ScreenWidth(), 1080); // no window given yet: the dummy desktop is no screen
    Device::SetWindow(window);
    EXPECT_EQ(Device::ScreenWidth(), 360);
    EXPECT_EQ(Device::ScreenHeight(), 640);
    EXPECT_EQ(Device::SafeArea(), (zv::Rect{0, 0, 360, 640}));
    // Device must let go of the window before it is destroyed, or it would keep a dangling
    // pointer; TearDown does not do this.
    Device::SetWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(DeviceTest, UtcNowIsTheSystemClockUnlessSet) {
    using namespace std::chrono;
    auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    auto now = Device::UtcNowMs();
    auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // Equality is allowed because all three readings can fall within the same millisecond.
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    Device::SetUtcNowOverride(1767225600000); // 2026-01-01T00:00:00Z
    EXPECT_EQ(Device::UtcNowMs(), 1767225600000);
}

TEST_F(DeviceTest, QuitRunsTheHookAndIsRemembered) {
    int calls = 0;
    // The hook refers to a local variable, so TearDown must clear it before a later Quit could
    // call it.
    Device::SetQuitHook([&] { ++calls; });
    EXPECT_FALSE(Device::QuitRequested());
    Device::Quit();
    EXPECT_TRUE(Device::QuitRequested());
    EXPECT_EQ(calls, 1);
}

} // namespace
