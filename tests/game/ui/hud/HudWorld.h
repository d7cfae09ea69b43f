#pragma once
// A small game scene of our own for the in-run face: the game's content and templates, the
// arena layers, a local participant with a fresh run, a camera, a loop that ticks the
// actors as the spawner does, and the game scene's hand-over (camera, local player) filled
// in. The HUD is loaded through the screen manager as the wave service does; the floating
// texts and the stick are built from their assets.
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
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteImage.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Entity.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/players/PlayerReferences.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIJoystick.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/hud/UIProgressBar.h"
#include "game/ui/menus/UIManagers.h"
#include "tests/game/arena/GameContentTest.h"
#include "tests/game/arena/RigOwnerLoop.h"
#include "tests/game/ui/GameRecords.h"
#include "tests/support/EngineTest.h"

namespace hud::test {

namespace fs = std::filesystem;
inline const fs::path CONTENT = fs::path(ZV_SOURCE_DIR) / "content";

using ActorLoop = RigOwnerLoop;

class HudWorld : public zv::test::EngineTest {
public:
    static inline const char* SLIME = "Prefabs/Monsters/Monster_Slime";
    static inline const char* BRUTE = "Prefabs/Bosses/Boss_Brute";

protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Random::Global().Seed(38);
        ASSERT_TRUE(arena::test::InstallGameLayers());
        m_AudioRoot = zv::Audio::ContentRoot();
        zv::Audio::SetContentRoot(CONTENT.string());
        zv::SpriteImage::RegisterContentLoaders();
        zv::AudioClip::RegisterContentLoaders();
        gameui::test::UseGameRecords();
        Run = gameui::test::AddLocalRun();
        Data = GameData::Instance();
        ASSERT_NE(Data, nullptr);

        ArenaHooks::Instance().Clear();
        ArenaHooks::Instance().LocalPlayer = [this]() -> Unit* { return Player.Get(); };
        ArenaHooks::Instance().SetMatchState(MatchState::Wait);
        PlayerHooks::Instance().Clear();
        HudScene& scene = HudScene::Instance();
        scene.Clear();
        scene.MainRenderCamera = [this] { return &Camera; };
        scene.LocalPlayerReferences = [this]() -> PlayerReferences* { return Refs.Get(); };
        zv::UiSystem::SetDefaultWorldCamera(&Camera);

        RegisterGameUiKinds();
        FirstPlayerController::RegisterTemplateClass();
        MonsterKinds::RegisterAll();
        Boss::RegisterAll();
        HudScene::InstallHooks();
        Driver = std::make_unique<zv::HeadlessDriver>();
        Loop = zv::GameObject::Create("Arena")->AddComponent<ActorLoop>();
        zv::UiEventSystem::Create();
    }

    void TearDown() override {
        Driver.reset();
        EngineTest::TearDown();
        HudScene::Instance().Clear();
        PlayerHooks::Instance().Clear();
        ArenaHooks::Instance().Clear();
        gameui::test::DropGameRecords();
        TipManager::ClearInstance();
        zv::Audio::SetContentRoot(m_AudioRoot);
        zv::UiSystem::SetDefaultWorldCamera(nullptr);
        zv::Time::SetTimeScale(1);
    }

    int Frames(int n) { return Driver->RunFrames(n); }

    // The local player from the game's template at a point, bound to the local participant
    // and set up for a wave.
    FirstPlayerController* MakePlayer(zv::Vec2 at = {}) {
        const std::string path = Data->LocalPlayerTemplate;
        EXPECT_TRUE(UnitTemplate::RegisterFromContent(path));
        zv::GameObject* obj = zv::Prefabs::Instantiate(path);
        if (!obj) return nullptr;
        obj->GetTransform().SetPosition({at, 0});
        auto* player = obj->GetComponent<FirstPlayerController>();
        player->Stats = &Data->PlayerStats;
        UserInfo* me = PlayerManager::Instance()->GetMyPlayer();
        player->Info = me;
        me->PlayerController = player;
        Player = player;
        Refs = obj->GetComponent<PlayerReferences>();
        Loop->Entities.emplace_back(player);
        Frames(1);
        player->Init();
        return player;
    }

    // A unit of a game template at a point, with the stats the game gives it.
    template <class T = Unit> T* Spawn(const std::string& path, zv::Vec2 at, UnitStats* stats) {
        EXPECT_TRUE(UnitTemplate::RegisterFromContent(path)) << path;
        zv::GameObject* obj = zv::Prefabs::Instantiate(path);
        if (!obj) return nullptr;
        T* unit = obj->GetComponent<T>();
        if (!unit) return nullptr;
        obj->GetTransform().SetPosition({at, 0});
        unit->Stats = stats;
        unit->Init();
        Loop->Entities.emplace_back(unit);
        return unit;
    }
    // A slime that stays where it is put, so it never reaches the player on its own.
    Unit* MakeSlime(zv::Vec2 at) {
        Unit* slime = Spawn(SLIME, at, &Data->AllMonsters[0].Settings);
        if (slime) slime->CanMove = false;
        return slime;
    }

    // The HUD as the wave service loads it: through the screen manager, as an overlay,
    // handed to the local player.
    UIPlayerBank* OpenHud() {
        UIManagers* manager = UIManagers::Instance();
        if (!manager) manager = UIManagers::Create();
        UIPlayerBank* bank = nullptr;
        manager->Load<UIPlayerBank>(UIMenuBase::MenuType::UIGamePlayerUI,
                                    [&bank](UIPlayerBank* b) { bank = b; });
        Driver->RunUntil([&bank] { return bank != nullptr; }, 30);
        if (!bank) return nullptr;
        manager->AddOverlayMenu(bank);
        if (FirstPlayerController* p = Player.Get()) p->SetPlayerBank(bank->ForPlayer());
        Frames(1);
        return bank;
    }

    std::unique_ptr<zv::HeadlessDriver> Driver;
    ActorLoop* Loop = nullptr;
    RunData* Run = nullptr;
    GameData* Data = nullptr;
    zv::Camera2D Camera;
    zv::Ref<FirstPlayerController> Player;
    zv::Ref<PlayerReferences> Refs;

private:
    std::string m_AudioRoot;
};

} // namespace hud::test
