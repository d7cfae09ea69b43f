/*
 * Checks that the analytics host starts once, takes over as the sink of Reporter events and lets
 * go of it when destroyed. The simulator records analytics calls as text lines, which the test
 * compares in order. Events sent before a host exists are dropped, not queued.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "android/AndroidSim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/UmengSDKHost.h"
#include "game/frame/Reporter.h"
#include "tests/support/EngineTest.h"

namespace {

using Strings = std::vector<std::string>;

class UmengSDKHostTest : public zv::test::EngineTest {
protected:
    void SetUp() override { Sim.Install(); }
    // The engine is torn down while the simulator is still installed, and the sink is emptied so
    // that no later event reaches this test's objects.
    void TearDown() override {
        EngineTest::TearDown();
        Reporter::SetSink({});
        Sim.Uninstall();
    }
    const Strings& Lines() { return Sim.AnalyticsSim().Lines(); }
    zv::sim::AndroidSim Sim;
};

TEST_F(UmengSDKHostTest, StartsOnceAndCarriesEveryEventFromThenOn) {
    zv::Log::Capture log;
    Reporter::Event("StartGame", "");
    UmengSDKHost::Event("GameClick", "Live");
    EXPECT_TRUE(Lines().empty()) << "nothing before a host has started, and nothing kept";

    auto* host = zv::GameObject::Create("Boot")->AddComponent<UmengSDKHost>();
    EXPECT_EQ(UmengSDKHost::ins.Get(), host);
    // No frame has run yet, so adding the component is enough to start the analytics.
    EXPECT_EQ(Lines(), (Strings{"start App_Android", "log off"}));
    host->Run();
    EXPECT_EQ(Lines().size(), 2u) << "once per host";
    Frame(); // it starts: the boot scene opened
    Reporter::Event("GameClick", "Normal");
    Reporter::Event("StartGame", "");
    // An empty level name adds no line: level_start wave-1 directly follows StartGame below.
    UmengSDKHost::StartLevel("");
    UmengSDKHost::StartLevel("wave-1");
    UmengSDKHost::RecordCdKeyFirst();
    EXPECT_EQ(Lines(),
              (Strings{"start App_Android", "log off", "event scene_Splash", "event GameClick Normal",
                       "event StartGame", "level_start wave-1", "user_level 100", "use_item 测试道具 1 1"}));
    // The capture has been open since before the host was created, so this covers its start as
    // well.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.Text.find("test-analytics-key"), std::string::npos) << line.Text;

    zv::GameObject::DestroyImmediate(&host->Owner());
    EXPECT_FALSE(UmengSDKHost::ins);
    Reporter::Event("GameFail", "");
    EXPECT_EQ(Lines().size(), 8u) << "the host took its sink along";
}

} // namespace
