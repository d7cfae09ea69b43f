#pragma once
// A run of the game's own content on a fresh store, the local participant owning what a
// test gives it, and the game's screen assets built on canvases of their own, driven by
// the headless driver. The pause panel's match flow is a small stand-in that keeps the
// match state and time scale as the game scene's controller does.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/Reporter.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/panels/UIMenuPause.h"
#include "tests/game/ui/GameRecords.h"
#include "tests/support/EngineTest.h"

namespace panels::test {

namespace fs = std::filesystem;
inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

// The match flow as the pause panel sees it: the state and its remembered value, the time
// scale, the retry flag, the revive offer and the scenes asked for, each written down.
struct FlowStandIn {
    MatchState State = MatchState::Playing;
    MatchState Last = MatchState::Playing;
    bool Retry = false;
    bool ReviveOpen = false;
    std::vector<std::string> Scenes;
    std::vector<std::string> Calls;

    PauseFlow Hooks() {
        PauseFlow f;
        f.GetMatchState = [this] { return State; };
        // Exactly what the controller does, without guards of its own.
        f.GamePause = [this](bool pause) {
            Calls.push_back(pause ? "pause" : "resume");
            if (pause) {
                zv::Time::SetTimeScale(0);
                Last = State;
                State = MatchState::Pause;
            } else {
                State = Last;
                zv::Time::SetTimeScale(1);
            }
        };
        f.SetGameIsRetry = [this] { Retry = true; };
        f.ReviveHoldsTime = [this] { return ReviveOpen; };
        f.LoadLevel = [this](std::string_view scene) { Scenes.emplace_back(scene); };
        return f;
    }
};

class PanelsWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gameui::test::UseGameRecords();
        Run = gameui::test::AddLocalRun();
        Data = GameData::Instance();
        ASSERT_NE(Data, nullptr);
        ASSERT_NE(ItemService::Instance(), nullptr);
        RunData::Difficulty = Data->AllDifficulty[1].get();
        UIKeyBinding::Reset();
        RegisterGameUiKinds();
        UIKeyBinding::SetScreenSource([this](std::vector<zv::GameObject*>& out) {
            for (auto it = m_Open.rbegin(); it != m_Open.rend(); ++it)
                if (*it) out.push_back(it->Get());
        });
        Reporter::SetSink([this](std::string_view ev, std::string_view label) {
            Events.push_back(std::string(ev) + ":" + std::string(label));
        });
        UIMenuPause::SetFlow(Flow.Hooks());
    }
    void TearDown() override {
        UIMenuPause::SetFlow({});
        Reporter::SetSink({});
        UIKeyBinding::Reset();
        EngineTest::TearDown();
        gameui::test::DropGameRecords();
        zv::Time::SetTimeScale(1);
    }

    static std::shared_ptr<zv::UiScreenAsset> Asset(const std::string& name) {
        const std::string key = zv::UiScreenAsset::ScreenKey(name);
        const std::optional<std::string> text = zv::Content::LoadText(key + ".json");
        return text ? zv::UiScreenAsset::Parse(key, *text) : nullptr;
    }
    // A screen of the game's content on a canvas of its own, registered as the topmost one.
    zv::GameObject* Open(const std::string& name) {
        auto asset = Asset(name);
        EXPECT_TRUE(asset) << name;
        if (!asset) return nullptr;
        zv::UiCanvas* canvas = zv::UiCanvas::Create(name + "Canvas");
        canvas->SetSortOrder(static_cast<int>(m_Open.size()));
        if (!m_Canvas) m_Canvas = canvas;
        if (!zv::UiEventSystem::Current()) zv::UiEventSystem::Create();
        zv::GameObject* screen = asset->Instantiate(&canvas->GetTransform());
        EXPECT_NE(screen, nullptr) << name;
        if (screen) m_Open.emplace_back(screen);
        return screen;
    }
    // The pause panel as the game builds it, registered as the topmost screen.
    UIMenuPause* OpenPause() {
        auto asset = Asset("PausePanel");
        EXPECT_TRUE(asset);
        if (!asset) return nullptr;
        if (!zv::UiEventSystem::Current()) zv::UiEventSystem::Create();
        UIMenuPause* pause = UIMenuPause::Create(*asset);
        EXPECT_NE(pause, nullptr);
        if (pause) m_Open.emplace_back(&pause->Owner());
        return pause;
    }
    template <class T> static T* Find(zv::GameObject& screen, std::string_view path) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(screen, path);
        EXPECT_NE(obj, nullptr) << path;
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    static zv::Vec2 Centre(const zv::RectTransform& r) { return r.ScreenPosition(); }

    WeaponCard* Weapon(std::string_view name, int tier) const {
        return gameui::test::ContentWeapon(*Data, name, tier);
    }
    PropCard* Prop(std::string_view name) const { return gameui::test::ContentProp(*Data, name); }
    CharacterCard* Character(int index) const {
        return Data->AllCharacter[static_cast<std::size_t>(index)].get();
    }

    RunData* Run = nullptr;
    GameData* Data = nullptr;
    FlowStandIn Flow;
    std::vector<std::string> Events;
    std::vector<zv::Ref<zv::GameObject>> m_Open;
    zv::UiCanvas* m_Canvas = nullptr;
};

} // namespace panels::test
