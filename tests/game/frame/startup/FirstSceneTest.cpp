/*
 * Drives FirstScene's configuration routine by hand, one frame at a time, to prove its order:
 * store the configuration, hand the text to the advert start, then begin the scene switch. The
 * hook set in the fixture records what it was given, in which frame, and which configuration was
 * in force at that moment. A separate test checks how the configuration address is built.
 */
#include "game/frame/startup/FirstScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/startup/SceneMgr.h"
#include "tests/game/frame/startup/StartupWorld.h"

namespace {

class ConfigSteps : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        // The configuration is shared by the whole process; resetting it brings back the default
        // RebirthCount of 3 that the tests start from.
        ClientStaticConfig::ResetInstance();
        zv::SceneManager::RegisterScene("Menu", [](zv::Scene&) {});
        zv::GameObject* root = zv::GameObject::Create("Persistent");
        zv::DontDestroyOnLoad(root);
        mgr = root->AddComponent<SceneMgr>();
        FirstScene::SetAdvertStart([this](std::string_view json) {
            handed = std::string(json);
            handedAt = zv::Time::FrameCount();
            // Read inside the hook, because a look after the frame could not tell whether storing
            // came before or after the hand-over.
            configAtHand = ClientStaticConfig::Instance()->RebirthCount;
        });
        // Not started by the frame loop: the step routine is driven by hand.
        first = zv::GameObject::Create("FirstScene")->AddComponent<FirstScene>();
        first->SetEnabled(false);
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to be cleared before the fixture is destroyed.
        FirstScene::SetAdvertStart({});
        ClientStaticConfig::ResetInstance();
        StartupWorld::TearDown();
    }
    SceneMgr* mgr = nullptr;
    FirstScene* first = nullptr;
    std::string handed;
    std::uint64_t handedAt = 0;
    int configAtHand = -1;
};

TEST_F(ConfigSteps, StoreHandOnAndSwitchEachInALaterFrame) {
    const std::string text = R"({"RebirthCount": 9, "SomeAdapter": {"Key": "v"}})";
    mgr->StartRoutine(first->LoadConfig(text));
    // Counting starts here: the store shows after frame 1, the hand-over falls in frame start + 2,
    // and the switch shows after frame 3.
    const std::uint64_t start = zv::Time::FrameCount();
    EXPECT_EQ(ClientStaticConfig::Instance()->RebirthCount, 3); // nothing yet
    Frame();
    EXPECT_EQ(ClientStaticConfig::Instance()->RebirthCount, 9);
    EXPECT_TRUE(handed.empty());
    Frame();
    EXPECT_EQ(handed, text); // the same text, adapter sections and all
    EXPECT_EQ(handedAt, start + 2);
    EXPECT_EQ(configAtHand, 9); // stored before it is handed on
    EXPECT_FALSE(mgr->IsSwitching());
    Frame();
    EXPECT_TRUE(mgr->IsSwitching());
}

TEST_F(ConfigSteps, UnreadableTextKeepsTheDefaultsAndStillMovesOn) {
    zv::Log::Capture log;
    mgr->StartRoutine(first->LoadConfig("<html>"));
    // Three frames, as many as the readable text needs, so a parse failure may neither stop nor
    // delay the switch.
    Frames(3);
    EXPECT_EQ(ClientStaticConfig::Instance()->RebirthCount, 3);
    EXPECT_TRUE(log.Contains("keeping the defaults"));
    EXPECT_TRUE(mgr->IsSwitching());
}

TEST(ConfigAddress, ResourceServerAndPath) {
    // The server is static, so the old value is put back for later tests. The path is appended
    // directly, which is why the server string ends in a slash.
    const std::string before = FirstScene::ResourceServer();
    FirstScene::SetResourceServer("https://res.example/");
    EXPECT_EQ(FirstScene::URL(), "https://res.example/vorn/ClientConfig/1.00/ClientDynamicConfig_1.json");
    FirstScene::SetResourceServer(before);
}

} // namespace
