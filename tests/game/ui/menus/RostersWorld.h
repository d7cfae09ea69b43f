/*
 * Builds a complete menu environment for each test and tears it down again, so that tests can act
 * like a player and then look at the results. SetUp loads the game records first, then creates the
 * driver, the save and settings components and finally the screen manager. Tests open a screen
 * with Push and act on it with Tap and Press, which script input for the driver and run the frames
 * that deliver it. Nothing moves between those frames, so a check made too early sees the old
 * state. Results are read from the screen, from the save state or through Tips1Toast.
 */
#pragma once
// The menu scene's screens on the game's own content: a fresh in-memory store, the profile
// keeper and the settings, the screen manager (which loads the screens and the toasts from
// content), a local participant for the weapon texts, and the headless driver for pointer
// and key input. Adverts come from the simulated ad networks when a test starts them.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/Input.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/ClientMsgListener.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuToast.h"
#include "game/ui/menus/UIToastItem.h"
#include "tests/game/ui/GameRecords.h"
#include "tests/support/EngineTest.h"

namespace rosters::test {

namespace fs = std::filesystem;
using Kind = UIMenuBase::MenuType;
inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

class RostersWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Log::SetConsole(std::getenv("ZV_TEST_LOG") != nullptr);
        gameui::test::UseGameRecords();
        gameui::test::AddLocalRun();
        Data = GameData::Instance();
        // A fatal failure in SetUp skips the test body, so tests can use these pointers without
        // checking them again.
        ASSERT_NE(Data, nullptr);
        ASSERT_NE(ItemService::Instance(), nullptr);
        // Listeners are global, so any left from an earlier test are dropped before this one
        // starts.
        ClientMsgListener::Clear();
        UIKeyBinding::Reset();
        // The kinds must be registered before the manager loads screens from content that names
        // them.
        RegisterGameUiKinds();
        // Events collects each report as "event:label". The sink captures the fixture, so TearDown
        // has to replace it.
        Reporter::SetSink([this](std::string_view ev, std::string_view label) {
            Events.push_back(std::string(ev) + ":" + std::string(label));
        });
        Driver = std::make_unique<zv::HeadlessDriver>();
        zv::GameObject* keep = zv::GameObject::Create("Keep");
        Keeper = keep->AddComponent<SaveManager>();
        Settings = keep->AddComponent<CurrentSettings>();
        if (!zv::UiEventSystem::Current()) zv::UiEventSystem::Create();
        Manager = UIManagers::Create();
        // The components need frames to start; after that, the two singletons must be the ones
        // created here.
        Frames(2);
        ASSERT_EQ(SaveManager::Instance(), Keeper);
        ASSERT_EQ(CurrentSettings::Instance(), Settings);
    }
    void TearDown() override {
        // Comes first, so that no late reply reaches a screen that is being destroyed.
        zv::Http::CancelAll();
        Driver.reset();
        Reporter::SetSink({});
        UIKeyBinding::Reset();
        EngineTest::TearDown();
        // Cleared after the engine is down, which also drops whatever was registered up to that
        // point.
        ClientMsgListener::Clear();
        gameui::test::DropGameRecords();
    }

    void Frames(int n) { Driver->RunFrames(n); }
    // Read at the moment of the call, so the target must already be laid out and in place.
    static zv::Vec2 Centre(const zv::GameObject& target) {
        return zv::RectTransform::Of(target)->ScreenPosition();
    }
    void Tap(const zv::GameObject& target) {
        // Scripted for the frame about to run; the second frame lets the screen react.
        Driver->ScriptTap(Driver->FramesRun(), Centre(target));
        Frames(2);
    }
    void Tap(const zv::UiBehaviour& target) { Tap(target.Owner()); }
    void Press(zv::Key key) {
        // The key goes down in the next frame and up in the one after; the third lets the result
        // settle.
        Driver->ScriptKey(Driver->FramesRun(), key, true);
        Driver->ScriptKey(Driver->FramesRun() + 1, key, false);
        Frames(3);
    }
    // A screen pushed as the screen manager does it, once it has loaded.
    template <class T> T* Push(Kind kind) {
        // Filled by the callback once the screen has loaded. After 60 frames without it, the test
        // gets a failure naming the kind and a null pointer, which callers check before use.
        T* shown = nullptr;
        Manager->PushMenu<T>(kind, [&shown](T* m) { shown = m; });
        for (int i = 0; i < 60 && !shown; ++i)
            Frames(1);
        Frames(1);
        EXPECT_NE(shown, nullptr) << UIMenuBase::MenuTypeName(kind);
        return shown;
    }
    template <class T> static T* Find(zv::GameObject& root, std::string_view path) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(root, path);
        EXPECT_NE(obj, nullptr) << path;
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    // A wrong path records a failure and gives null.
    static zv::GameObject* Object(zv::GameObject& root, std::string_view path) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(root, path);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }

    // Writes the save state directly, without the ChangeDiamond message that a purchase sends.
    void SetDiamonds(int n) {
        Keeper->state.DiamondNumber = n;
        Keeper->Save();
    }
    int Diamonds() const { return Keeper->state.DiamondNumber; }
    // The text of the shared toast's Tips1 box while it shows, "" otherwise (after the frames
    // the toast screen may need to load).
    std::string Tips1Toast() {
        Frames(3);
        auto* toast = Manager->GetMenu<UIMenuToast>(Kind::MenuToast);
        // A toast that is not loaded, not shown or without its box gives "", so a comparison with
        // an expected notice fails cleanly.
        if (!toast || !Manager->IsOverlayMenu(toast) || !toast->toastObjs[0]) return "";
        UIToastItem* item = toast->toastObjs[0].Get();
        return item->Owner().ActiveSelf() && item->text ? item->text->GetText() : "";
    }
    // Hands out the game's own card, not a copy, so a test's changes to it are what the screens
    // see.
    CharacterCard* Character(int cardNumber) const {
        for (auto& c : Data->AllCharacter)
            if (c && c->CardNumber == cardNumber) return c.get();
        ADD_FAILURE() << "no character " << cardNumber;
        return nullptr;
    }
    // Takes the short name, such as "Pistol", and adds the prefix of the text key. Tiers count
    // from 1.
    WeaponCard* Weapon(std::string_view name, int tier) const {
        WeaponCard* w = Data->GetWeaponCard(std::string("Txt_Weapon_Name_") + std::string(name), tier);
        EXPECT_NE(w, nullptr) << name << " " << tier;
        return w;
    }

    GameData* Data = nullptr;
    SaveManager* Keeper = nullptr;
    CurrentSettings* Settings = nullptr;
    UIManagers* Manager = nullptr;
    // The one object here that the fixture owns; the pointers above refer to objects kept
    // elsewhere.
    std::unique_ptr<zv::HeadlessDriver> Driver;
    std::vector<std::string> Events;
};

} // namespace rosters::test
