#pragma once
// The rest-phase hub as the run loads it: the game's own content on a fresh store, the local
// participant with its run, the wave service's queue of levels, the save keeper, the screen
// manager and the hub's screen asset loaded as an overlay, driven by the headless driver's
// pointer. The keepers and box items are stand-ins that write down what the hub gives them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/render/SpriteImage.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/UISFX.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hub/UIWarehouseItem.h"
#include "game/ui/hub/UIWeaponList.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/panels/UIItemBase.h"
#include "tests/game/ui/GameRecords.h"
#include "tests/support/EngineTest.h"

namespace hub::test {

namespace fs = std::filesystem;
inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

class HubWorld : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Random::Global().Seed(40);
        zv::Content::SetRoot(CONTENT);
        m_AudioRoot = zv::Audio::ContentRoot();
        zv::Audio::SetContentRoot(CONTENT.string());
        zv::SpriteImage::RegisterContentLoaders();
        zv::AudioClip::RegisterContentLoaders();
        gameui::test::UseGameRecords();
        GameManager::GameCombatTime = 0;
        Run = gameui::test::AddLocalRun();
        Data = GameData::Instance();
        ASSERT_NE(Data, nullptr);
        ASSERT_NE(ItemService::Instance(), nullptr);
        RunData::Difficulty = Data->AllDifficulty[0].get();
        Run->AddCharacter(Data->AllCharacter[0].get());
        Run->Gold = 0;
        UIKeyBinding::Reset();
        RegisterGameUiKinds();

        Saves = zv::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        Service = zv::GameObject::Create("MainService")->AddComponent<MainService>();
        Audio = zv::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        Sfx = zv::GameObject::Create("UISFX")->AddComponent<UISFX>();
        Sfx->ClickSound = zv::AudioClip::FromSamples("click", 100, 1, std::vector<std::int16_t>(30));
        Sfx->CloseSound = zv::AudioClip::FromSamples("close", 100, 1, std::vector<std::int16_t>(60));

        UIWarehouseLinks& links = UIWarehouse::Links();
        links = {};
        links.SetShopItems = [this](const std::vector<ShopItem>& items) { KeeperShop = items; };
        links.SetLevelItems = [this](const std::vector<LevelUpCard*>& cards) {
            KeeperLevel = cards;
            ++LevelRolls;
        };
        links.SetLevelTipPoint = [this](bool on) { TipPoint.push_back(on); };
        links.UsePickup = [this](PickupItem* item) { Used.push_back(item); };

        Driver = std::make_unique<zv::HeadlessDriver>();
        zv::UiEventSystem::Create();
        Hub = OpenHub();
        ASSERT_NE(Hub, nullptr);
    }

    void TearDown() override {
        UIWarehouse::Links() = {};
        Driver.reset();
        UIKeyBinding::Reset();
        EngineTest::TearDown();
        gameui::test::DropGameRecords();
        AudioManager::ClearInstance();
        zv::Audio::SetContentRoot(m_AudioRoot);
        zv::Time::SetTimeScale(1);
    }

    // The hub as the wave service loads it: through the screen manager, as an overlay.
    UIWarehouse* OpenHub() {
        UIManagers* manager = UIManagers::Instance();
        if (!manager) manager = UIManagers::Create();
        UIWarehouse* hub = nullptr;
        manager->Load<UIWarehouse>(UIMenuBase::MenuType::UIWarehouse, [&hub](UIWarehouse* h) { hub = h; });
        Driver->RunUntil([&hub] { return hub != nullptr; }, 30);
        if (!hub) return nullptr;
        manager->AddOverlayMenu(hub);
        Frames(1);
        return hub;
    }

    int Frames(int n) { return Driver->RunFrames(n); }
    // Long enough for every panel motion of the hub to end.
    void Settle() { Frames(45); }

    // A press of the pointer on the centre of an element, then the frames it takes to act.
    void Tap(const zv::RectTransform* rect, int after = 2) {
        ASSERT_NE(rect, nullptr);
        Driver->ScriptTap(Driver->FramesRun(), rect->ScreenPosition());
        Frames(after);
    }
    void Tap(const zv::Component* c, int after = 2) {
        ASSERT_NE(c, nullptr);
        Tap(zv::RectTransform::Of(c->Owner()), after);
    }
    UIWarehouseItem* Slot(int i) const { return Hub->WarehouseItems[static_cast<std::size_t>(i)].Get(); }

    // The wave end of wave index `wave` with the rest phase open at the shop keeper.
    void WaveEnd(int wave) {
        RunData::GameWave = wave;
        Hub->SetData();
        if (zv::GameObject* buttons = Hub->Buttons.Get()) buttons->SetActive(true);
        Settle();
    }
    void OpenShop() {
        Hub->ShowItems(NPCType::ShopNPC);
        Settle();
    }

    std::string StoredSnapshot() const { return zv::Store::Instance().GetString("GameSave"); }
    const std::string& Hint() const { return Hub->HandleTip->GetText(); }
    // The interface sound last started, or none.
    std::shared_ptr<zv::AudioClip> UiSound() const { return Sfx->Source()->Source.Clip(); }
    void ClearUiSound() { Sfx->Source()->Source.SetClip(nullptr); }

    WeaponCard* Weapon(std::string_view name, int tier) const {
        return gameui::test::ContentWeapon(*Data, name, tier);
    }
    PropCard* Prop(std::string_view name) const { return gameui::test::ContentProp(*Data, name); }
    // A tier-1 weapon of the content with that base price and a next tier.
    WeaponCard* WeaponPriced(int price) const {
        for (auto& w : Data->AllWeapon)
            if (w && w->Level() == 1 && w->CardPrice() == price && w->HigherLevelCard) return w.get();
        return nullptr;
    }

    std::unique_ptr<zv::HeadlessDriver> Driver;
    RunData* Run = nullptr;
    GameData* Data = nullptr;
    SaveManager* Saves = nullptr;
    MainService* Service = nullptr;
    AudioManager* Audio = nullptr;
    UISFX* Sfx = nullptr;
    UIWarehouse* Hub = nullptr;
    std::vector<ShopItem> KeeperShop;
    std::vector<LevelUpCard*> KeeperLevel;
    int LevelRolls = 0;
    std::vector<bool> TipPoint;
    std::vector<PickupItem*> Used;

private:
    std::string m_AudioRoot;
};

} // namespace hub::test
