// A scripted player's input reaches the frame it was queued for, through either driver,
// beside the driver's own input.
#include "engine/app/InputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/MainLoop.h"
#include "engine/app/WindowDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using zv::Input;
using zv::Key;
using zv::PointerPhase;

namespace {

// Presses the pointer in its second feed and holds W from its third; records what the
// frame saw of it.
class PressingSource : public zv::InputSource {
public:
    // The driver calls this once per frame. Counting before the tests makes the first call number
    // 1, so the pointer press falls in seen[1] and the key press in seen[2].
    void Feed() override {
        ++Feeds;
        if (Feeds == 2) Input::QueuePointer(PointerPhase::Down, Input::MOUSE_POINTER, {30, 40});
        if (Feeds == 3) Input::QueueKey(Key::W, true);
    }
    int Feeds = 0;
};

// Input as it stood after one frame, copied out because the next frame changes it.
struct Seen {
    std::size_t Pointers = 0;
    bool PointerDown = false;
    bool WDown = false;
};

// Works with either driver, since both offer RunFrames. The source is installed by address, so it
// has to outlive the frames run here.
template <class Driver> std::vector<Seen> RunThree(Driver& driver, PressingSource& source) {
    zv::InputSource::Install(&source);
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i) {
        driver.RunFrames(1);
        seen.push_back({Input::PointerEvents().size(), Input::IsPointerDown(Input::MOUSE_POINTER),
                        Input::GetKeyDown(Key::W)});
    }
    return seen;
}

// Feeds must equal the number of frames, one call each. The pointer's position is read after the
// third frame, which queued no pointer event, so it also shows that the last position is kept.
void ExpectFedFrames(const std::vector<Seen>& seen, const PressingSource& source) {
    EXPECT_EQ(source.Feeds, 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Pointers, 0u);
    EXPECT_EQ(seen[1].Pointers, 1u);
    EXPECT_TRUE(seen[1].PointerDown);
    EXPECT_FALSE(seen[1].WDown);
    EXPECT_TRUE(seen[2].WDown);
    EXPECT_EQ(Input::PointerPosition(Input::MOUSE_POINTER), zv::Vec2(30, 40));
}

class InputSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        zv::MainLoop::Reset();
        zv::Time::Reset();
        Input::Reset();
    }
    void TearDown() override {
        // This also removes the installed source, a local of the test that no longer exists by
        // now.
        zv::MainLoop::Reset();
        Input::Reset();
        zv::Time::Reset();
    }
};

} // namespace

TEST_F(InputSourceTest, TheHeadlessDriverTakesTheSourcesInputInItsFrameBesideItsScript) {
    zv::HeadlessDriver driver;
    // Scripted for frame 0 and never released, so Space must still be held after three frames,
    // next to what the source queued.
    driver.ScriptKey(0, Key::Space, true);
    PressingSource source;
    const std::vector<Seen> seen = RunThree(driver, source);
    ExpectFedFrames(seen, source);
    EXPECT_TRUE(Input::GetKey(Key::Space));
}

TEST_F(InputSourceTest, TheWindowDriverTakesTheSourcesInputInItsFrame) {
    // SDL reads this when its video part starts, so it has to be set before Open. The dummy driver
    // needs no display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    zv::WindowDriver driver;
    ASSERT_TRUE(driver.Open({"Zervane test", 120, 200, true}));
    PressingSource source;
    const std::vector<Seen> seen = RunThree(driver, source);
    ExpectFedFrames(seen, source);
    driver.Close();
}

TEST_F(InputSourceTest, AResetOfTheMainLoopRemovesTheSource) {
    PressingSource source;
    zv::InputSource::Install(&source);
    zv::MainLoop::Reset();
    EXPECT_EQ(zv::InputSource::Installed(), nullptr);
    zv::HeadlessDriver driver;
    // Two frames run with no source installed, so its count stays 0.
    driver.RunFrames(2);
    EXPECT_EQ(source.Feeds, 0);
}
