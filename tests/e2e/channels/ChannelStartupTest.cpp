// A Huawei build's start-up, headless: consent given on an earlier launch, the channel's
// sign-in moves start-up on to the configuration scene behind the curtain.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "android/AndroidSim.h"
#include "engine/android/AndroidMessages.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/effects/UiTransition.h"
#include "game/ads/channels/HuaWeiAccount.h"
#include "game/frame/SaveData.h"
#include "game/frame/startup/FirstScene.h"
#include "game/frame/startup/Loading.h"
#include "game/frame/startup/PrivacyScene.h"
#include "game/frame/startup/SceneMgr.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/support/EngineTest.h"

namespace {

class ChannelStartup : public zv::test::EngineTest {
protected:
    void SetUp() override {
        zv::Store::Instance().Close();
        zv::Store::Instance().OpenInMemory();
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::AndroidMessages::Reset();
        m_Sim.Install();
        // Nothing is fetched: the configuration scene is only reached, not run through.
        FirstScene::SetResourceServer("http://127.0.0.1:9");
    }
    void TearDown() override {
        m_Sim.Uninstall();
        zv::AndroidMessages::Reset();
        EngineTest::TearDown();
        zv::Store::Instance().Close();
        zv::Content::Reset();
        zv::Localization::Reset();
    }
    static std::string ActiveScene() { return zv::SceneManager::ActiveScene()->Name(); }

    zv::sim::AndroidSim m_Sim;
};

TEST_F(ChannelStartup, TheHuaweiSignInLoadsTheConfigurationSceneOnceBehindTheCurtain) {
    SaveData::SetInt(SaveData::PRIVARY, 1);
    zv::Ref<zv::GameObject> button;
    GameScenes::Hooks hooks;
    hooks.ConsentScene = [&button](zv::Scene&) {
        if (auto* privacy = zv::FindObjectOfType<PrivacyScene>()) privacy->LoadNextWhenConsented = false;
        auto* hw = zv::GameObject::Create("HuaWei")->AddComponent<HuaWeiAccount>();
        hw->login = zv::GameObject::Create("HwLoginButton");
        button = hw->login;
    };
    GameScenes::Register(std::move(hooks));
    zv::HeadlessDriver driver;
    zv::SceneManager::LoadScene(0);
    driver.RunFrames(3);
    ASSERT_EQ(ActiveScene(), GameScenes::PRIVACY); // consent given, but the sign-in moves on
    ASSERT_NE(SceneMgr::Instance(), nullptr);
    ASSERT_NE(Loading::Instance(), nullptr);
    EXPECT_FALSE(Loading::Instance()->LoadingImage->BlocksInput());

    // Every configuration scene built on the way shows as a new start-up component.
    std::vector<zv::RefHandle> configScenes;
    auto watch = [&configScenes] {
        if (auto* first = zv::FindObjectOfType<FirstScene>())
            if (std::find(configScenes.begin(), configScenes.end(), first->Handle()) == configScenes.end())
                configScenes.push_back(first->Handle());
    };
    m_Sim.Inject("HuaWeiAccount", "LoginSuccess");
    m_Sim.Inject("HuaWeiAccount", "LoginSuccess", "", 0.1); // while the curtain closes
    driver.RunFrames(2);
    EXPECT_TRUE(SceneMgr::Instance()->IsSwitching());
    EXPECT_TRUE(Loading::Instance()->LoadingImage->BlocksInput()); // the curtain closes
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(ActiveScene(), GameScenes::PRIVACY);
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            watch();
            return ActiveScene() == GameScenes::CONFIG && !SceneMgr::Instance()->IsSwitching();
        },
        120));
    // A sign-in once start-up has moved on loads nothing either; start-up goes on to the menu.
    m_Sim.Inject("HuaWeiAccount", "LoginSuccess");
    ASSERT_TRUE(driver.RunUntil(
        [&] {
            watch();
            return ActiveScene() == GameScenes::MENU && !SceneMgr::Instance()->IsSwitching();
        },
        600));
    EXPECT_EQ(configScenes.size(), 1u);
    EXPECT_TRUE(HuaWeiAccount::ConfigSceneRequested());
}

} // namespace
