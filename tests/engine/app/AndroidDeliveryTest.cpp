/*
 * Checks at which point of the frame an Android message is delivered, and on which thread a quit
 * takes effect. A message sent from the input hook must arrive in that same frame, ahead of the
 * component updates, and each step logs its name in g_Log to show it. A quit made on another
 * thread only leaves a mark, and the hook runs once the main thread asks. Messages, scenes and the
 * quit hook are static state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/android/AndroidMessages.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "tests/support/EngineTest.h"

namespace zv {
namespace {

std::vector<std::string> g_Order;

struct UpdateProbe : Component {
    unsigned Hooks() const override { return HookUpdate; }
    void Update() override { g_Order.push_back("update"); }
};

class AndroidDeliveryTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Order.clear();
        AndroidMessages::Reset();
        SceneManager::Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AndroidMessages::Reset();
        SceneManager::Reset();
        // The hook captures locals of its test by reference, so it must not stay installed for a
        // later quit to call.
        Device::SetQuitHook(nullptr);
    }
};

TEST_F(AndroidDeliveryTest, MessagesArriveAfterInputAndBeforeComponentUpdates) {
    GameObject::Create("probe")->AddComponent<UpdateProbe>();
    auto r =
        AndroidMessages::Register("Obj", {{"M", [](std::string_view) { g_Order.push_back("message"); }}});
    MainLoop::SetInputHook([] {
        g_Order.push_back("input");
        // The frame count is already 1 when the first frame's input hook runs, so this sends from
        // inside the very frame that has to deliver the message.
        if (Time::FrameCount() == 1) AndroidMessages::Send("Obj", "M");
    });
    MainLoop::Frame(1.0f / 60);
    EXPECT_EQ(g_Order, (std::vector<std::string>{"input", "message", "update"}));
}

TEST_F(AndroidDeliveryTest, AQuitFromAnotherThreadOnlySetsTheFlagAndTheHookRunsOnTheMainThread) {
    int hookRuns = 0;
    bool hookOnMain = false;
    const auto mainId = std::this_thread::get_id();
    Device::SetQuitHook([&] {
        ++hookRuns;
        hookOnMain = std::this_thread::get_id() == mainId;
    });
    // Joining first makes sure the quit has been recorded, and that no other thread is running
    // when hookRuns is read.
    std::thread([] { Device::Quit(); }).join();
    EXPECT_EQ(hookRuns, 0) << "not on the SDK's thread";
    EXPECT_TRUE(MainLoop::QuitRequested()); // the loop reads it: the hook runs here
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(hookOnMain);
    EXPECT_TRUE(Device::QuitRequested());
    // The quit still reads as set, but reading it again does not run the hook again: one request
    // gives one run.
    EXPECT_EQ(hookRuns, 1);

    MainLoop::Reset(); // one flag for both
    EXPECT_FALSE(Device::QuitRequested());
    MainLoop::RequestQuit();
    EXPECT_TRUE(Device::QuitRequested());
    EXPECT_EQ(hookRuns, 2);
}

} // namespace
} // namespace zv
