/*
 * Drives scene switches frame by frame and checks the order of their steps. A request to load a
 * level closes the curtain while the old scene stays active. Once the closing time is up, the
 * cleanup hook runs, recorded asset handles are released, the new scene goes live and the curtain
 * opens. The fixture's hook stores what it sees at that moment, because the old scene can no
 * longer be looked at after activation.
 */
#include "game/frame/startup/SceneMgr.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/effects/UiTransition.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/startup/Loading.h"
#include "tests/game/frame/startup/StartupWorld.h"

namespace {

// Marks the scene it belongs to, so a test can tell which one is live.
class SceneMark : public zv::Component {};

// Starts each test in scene "Old" with a SceneMgr and a curtain ready. The cleanup hook counts its
// calls and records the load progress and active scene at the time of the call.
class SceneSwitch : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        for (const char* name : {"Old", "Menu"})
            zv::SceneManager::RegisterScene(
                name, [](zv::Scene&) { zv::GameObject::Create("Mark")->AddComponent<SceneMark>(); });
        zv::SceneManager::LoadScene("Old");
        Frame();
        zv::GameObject* root = zv::GameObject::Create("Persistent");
        // The manager has to outlive the scene it replaces, so its object is kept out of scene
        // unloading.
        zv::DontDestroyOnLoad(root);
        mgr = root->AddComponent<SceneMgr>();
        curtain = Loading::Create();
        SceneMgr::SetScreenCleanup([this] {
            ++cleanups;
            progressAtCleanup = mgr->LoadProgress();
            sceneAtCleanup = zv::SceneManager::ActiveScene()->Name();
        });
    }
    void TearDown() override {
        // The hook captures the fixture, so it is emptied before the fixture goes away.
        SceneMgr::SetScreenCleanup({});
        StartupWorld::TearDown();
    }
    std::string ActiveScene() const { return zv::SceneManager::ActiveScene()->Name(); }
    float Factor() const { return curtain->LoadingImage->Factor(); }

    SceneMgr* mgr = nullptr;
    Loading* curtain = nullptr;
    int cleanups = 0;
    float progressAtCleanup = -1;
    std::string sceneAtCleanup;
};

TEST_F(SceneSwitch, CurtainRunsOnRealTimeWhilePausedAndClearsOnlyAtActivation) {
    // With game time stopped, whatever still moves must be running on the real clock. The game
    // time saved below is compared again at the end.
    zv::Time::SetTimeScale(0);
    const double start = zv::Time::RealtimeSinceStartup();
    const float gameTime = zv::Time::TimeSinceStart();
    mgr->LoadLevel("Menu");
    EXPECT_TRUE(mgr->IsSwitching());
    EXPECT_TRUE(curtain->LoadingImage->RaycastTarget());

    // Closing: the old scene stays live under the curtain and nothing is released yet.
    ASSERT_TRUE(RunUntil([&] { return Factor() >= 1.0f; }));
    EXPECT_EQ(cleanups, 0);
    EXPECT_EQ(ActiveScene(), "Old");

    ASSERT_TRUE(RunUntil([&] { return cleanups > 0; }));
    const double closed = zv::Time::RealtimeSinceStartup() - start;
    // The tolerance is two and a half frames, about 42 ms, since a step can only be noticed at a
    // frame boundary.
    EXPECT_NEAR(closed, Loading::CLOSE_SECONDS, 2.5 * DT);
    EXPECT_EQ(cleanups, 1);
    EXPECT_GE(progressAtCleanup, SceneMgr::ACTIVATION_PROGRESS);
    EXPECT_EQ(sceneAtCleanup, "Old"); // torn down just before the new scene goes live

    // Switching ends at activation, while the curtain is still shut. Opening is therefore timed
    // separately, from here until the fade ends.
    ASSERT_TRUE(RunUntil([&] { return !mgr->IsSwitching(); }));
    EXPECT_EQ(ActiveScene(), "Menu");
    const double activated = zv::Time::RealtimeSinceStartup();
    ASSERT_TRUE(RunUntil([&] { return !curtain->IsFading(); }));
    EXPECT_NEAR(zv::Time::RealtimeSinceStartup() - activated, Loading::OPEN_SECONDS, 2.5 * DT);
    EXPECT_EQ(Factor(), 0.0f);
    // Fully open, the curtain lets touches through again.
    EXPECT_FALSE(curtain->LoadingImage->RaycastTarget());
    EXPECT_FALSE(curtain->LoadingImage->BlocksInput());
    EXPECT_EQ(zv::Time::TimeSinceStart(), gameTime); // game time never moved
}

TEST_F(SceneSwitch, ClosingFactorLeadsTheTimerSoTheCurtainShutsEarly) {
    mgr->LoadLevel("Menu");
    Frame();
    // After one frame the factor is that frame's share of the closing time plus the fixed lead, so
    // it reaches 1 before the timer does.
    EXPECT_NEAR(Factor(), DT / Loading::CLOSE_SECONDS + Loading::CLOSE_LEAD, 1e-3);
    // Shut before the closing time is up.
    ASSERT_TRUE(RunUntil([&] { return Factor() >= 1.0f; }));
    EXPECT_EQ(cleanups, 0);
    EXPECT_TRUE(curtain->IsFading());
}

TEST_F(SceneSwitch, SecondRequestDuringASwitchIsIgnoredWithOneLine) {
    zv::Log::Capture log;
    mgr->LoadLevel("Menu");
    Frames(10);
    mgr->LoadLevel("Old");
    EXPECT_EQ(log.Count("is ignored"), 1u);
    // Both conditions are needed to see the whole switch through, because the fade outlasts the
    // switching state.
    ASSERT_TRUE(RunUntil([&] { return !mgr->IsSwitching() && !curtain->IsFading(); }));
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(cleanups, 1);
    // Once done, the next switch is taken.
    mgr->LoadLevel("Old");
    ASSERT_TRUE(RunUntil([&] { return !mgr->IsSwitching(); }));
    EXPECT_EQ(ActiveScene(), "Old");
    EXPECT_EQ(cleanups, 2);
}

TEST_F(SceneSwitch, UnknownSceneLeavesEverythingAsItWas) {
    zv::Log::Capture log;
    mgr->LoadLevel("Nowhere");
    EXPECT_FALSE(mgr->IsSwitching());
    EXPECT_FALSE(curtain->IsFading());
    EXPECT_TRUE(log.Contains("Nowhere"));
    Frames(5);
    EXPECT_EQ(ActiveScene(), "Old");
}

TEST_F(SceneSwitch, RecordedAssetHandlesAreReleasedBeforeActivation) {
    zv::Content::SetRoot(ZV_SOURCE_DIR "/content");
    zv::ContentHandle handle = ExtensionsStatic::AsyncLoadAssetByKey<std::string>("config.json");
    // One frame lets the asynchronous load finish, so the handle is known to be live before the
    // switch.
    Frame();
    ASSERT_TRUE(handle.Succeeded());
    bool releasedAtCleanup = false;
    // Replaces the fixture's hook, so the cleanup counter stays at zero in this test.
    SceneMgr::SetScreenCleanup([&] { releasedAtCleanup = !handle.Succeeded(); });
    mgr->LoadLevel("Menu");
    ASSERT_TRUE(RunUntil([&] { return !mgr->IsSwitching(); }));
    EXPECT_FALSE(releasedAtCleanup); // screens go first, then the handles
    EXPECT_EQ(handle.GetStatus(), zv::ContentHandle::Status::Released);
    EXPECT_TRUE(ExtensionsStatic::Handles().empty());
    zv::Content::Reset();
}

} // namespace
