#pragma once
// The menu scene as the game builds it, headless: the game's content and texts (in English),
// a fresh in-memory store with the profile keeper and the settings, the screen manager, and
// the set-up page's scene loads and the analytics events written down instead of made.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/net/Network.h"
#include "engine/render/SpriteImage.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "game/adgate/Advertisement.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/menus/UIChoicePage.h"
#include "game/ui/menus/UIManagers.h"
#include "tests/game/ui/GameRecords.h"
#include "tests/support/EngineTest.h"

namespace menus::test {

namespace fs = std::filesystem;
inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

// Draws scripted in order, then falls back to the seeded source: a test decides the draws it
// cares about (join times, steps, the preview's flourish) and leaves the rest alone.
class ScriptedRandom : public zv::Random {
public:
    std::vector<float> Floats;
    std::vector<int> Ints;
    // Scripts the next draws from the start.
    void Script(std::vector<float> floats, std::vector<int> ints = {}) {
        Floats = std::move(floats);
        Ints = std::move(ints);
        m_Float = m_Int = 0;
    }
    float Range(float lo, float hi) override {
        if (m_Float < Floats.size()) return lo + (hi - lo) * Floats[m_Float++];
        return zv::Random::Range(lo, hi);
    }
    int Range(int lo, int hi) override {
        if (m_Int < Ints.size()) return lo + Ints[m_Int++];
        return zv::Random::Range(lo, hi);
    }

private:
    std::size_t m_Float = 0, m_Int = 0;
};

class MenuSceneWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (std::getenv("ZV_TEST_LOG")) zv::Log::SetConsole(true);
        zv::Store::Instance().Close();
        zv::SpriteImage::RegisterContentLoaders();
        zv::Localization::Reset();
        gameui::test::UseGameRecords();
        Advertisement::NOAD = false;
        UIKeyBinding::Reset();
        RegisterGameUiKinds();
        Reporter::SetSink([this](std::string_view ev, std::string_view label) {
            Events.push_back(std::string(ev) + ":" + std::string(label));
        });
        UIChoicePage::SetLoadLevel([this](std::string_view scene) { Scenes.emplace_back(scene); });
        Random.Seed(7);
        zv::Random::SetGlobal(&Random);
    }
    void TearDown() override {
        zv::Random::SetGlobal(nullptr);
        UIChoicePage::SetLoadLevel({});
        Reporter::SetSink({});
        UIKeyBinding::Reset();
        EngineTest::TearDown();
        gameui::test::DropGameRecords();
        zv::Device::SetUtcNowOverride(std::nullopt);
        zv::Time::SetTimeScale(1);
        zv::Localization::Reset();
        zv::Store::Instance().Close();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    }

    // The keep-alive services and the screen manager, as start-up leaves them.
    void Boot(zv::HeadlessDriver& driver) {
        zv::GameObject* root = zv::GameObject::Create("Services");
        Saves = root->AddComponent<SaveManager>();
        Settings = root->AddComponent<CurrentSettings>();
        if (!zv::UiEventSystem::Current()) zv::UiEventSystem::Create();
        Manager = UIManagers::Create();
        driver.RunFrames(2);
    }
    // Pushes the set-up page (and the tab bar when asked) as the scene's start does.
    UIChoicePage* OpenPage(zv::HeadlessDriver& driver, bool tabBar) {
        Manager->PushMenu<UIMenuBase>(UIMenuBase::MenuType::MenuChoicePage);
        if (tabBar) Manager->AddOverlayMenu<UIMenuBase>(UIMenuBase::MenuType::MenuNavigation);
        driver.RunFrames(4);
        return Manager->GetMenu<UIChoicePage>(UIMenuBase::MenuType::MenuChoicePage);
    }
    template <class T> T* Screen(UIMenuBase::MenuType kind) const { return Manager->GetMenu<T>(kind); }

    static zv::Vec2 Centre(const zv::GameObject& o) { return zv::RectTransform::Of(o)->ScreenPosition(); }
    static zv::Vec2 Centre(const zv::Component& c) { return Centre(c.Owner()); }
    static void Tap(zv::HeadlessDriver& driver, zv::Vec2 at) {
        driver.ScriptTap(driver.FramesRun(), at);
        driver.RunFrames(2);
    }
    static void Tap(zv::HeadlessDriver& driver, const zv::Component& c) { Tap(driver, Centre(c)); }
    static void Tap(zv::HeadlessDriver& driver, const zv::GameObject& o) { Tap(driver, Centre(o)); }
    // A press and a release dx window pixels to the side, one frame apart.
    static void Swipe(zv::HeadlessDriver& driver, zv::Vec2 from, float dx) {
        const std::uint64_t f = driver.FramesRun();
        driver.ScriptPointer(f, zv::PointerPhase::Down, from);
        driver.ScriptPointer(f + 1, zv::PointerPhase::Move, from + zv::Vec2{dx, 0});
        driver.ScriptPointer(f + 2, zv::PointerPhase::Up, from + zv::Vec2{dx, 0});
        driver.RunFrames(4);
    }
    static bool Shown(const zv::Component* c) { return c && c->Owner().ActiveInHierarchy(); }
    static bool Shown(const zv::GameObject* o) { return o && o->ActiveInHierarchy(); }
    static GameData& Data() { return *GameData::Instance(); }

    ScriptedRandom Random;
    SaveManager* Saves = nullptr;
    CurrentSettings* Settings = nullptr;
    UIManagers* Manager = nullptr;
    std::vector<std::string> Scenes;
    std::vector<std::string> Events;
};

} // namespace menus::test
