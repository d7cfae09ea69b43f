// The game scene as the menu's start button opens it, headless, on the game's content: the
// player lands, the HUD shows its health, the content's monsters come, the wave ends, the
// rest phase's portal takes the player on and the next one begins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/ArmatureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/store/Store.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/panels/UIMenuPause.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/game/flow/GameSceneState.h"
#include "tests/support/EngineTest.h"

namespace {

class GameLevelScene : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_AudioRoot = gamescene::UseGameContent(27);
        GameScenes::Register();
    }
    void TearDown() override {
        EngineTest::TearDown();
        UIMenuPause::SetFlow({});
        HudScene::Instance().Clear();
        gamescene::ClearGameScene(m_AudioRoot);
    }
    static bool Until(MatchState state, int frames) {
        for (int i = 0; i < frames && GameManager::GetMatchState() != state; ++i)
            Frame();
        return GameManager::GetMatchState() == state;
    }
    std::string m_AudioRoot;
};

} // namespace

TEST_F(GameLevelScene, TheFirstWaveOfARunPlaysWithItsHudAndItsMonstersAndLeadsOnToTheSecond) {
    // The run as the set-up page leaves it: the first character with its first weapon on
    // the first difficulty; every monster kind seen before, so no first sighting stops time.
    GameData* data = GameData::Instance();
    ASSERT_NE(data, nullptr);
    PlayerManager::Instance()->InitMyPlayer();
    RunData* run = RunData::Instance();
    CharacterCard* character = data->AllCharacter[0].get();
    run->AddCharacter(character);
    ASSERT_FALSE(character->FirstWeapons.empty());
    run->AddWeapon(character->FirstWeapons[0], true);
    run->SetDifficulty(data->AllDifficulty[0].get());
    // The player stands still all wave long: it must outlive it, or its death would hold time
    // for the revive offer.
    run->Effects.SetInt(EffectKey::hp_cap, 100000);
    run->Effects.SetInt(EffectKey::stat_max_hp, 100000);
    for (const MonsterSettings& m : data->AllMonsters)
        zv::Store::Instance().SetInt(m.Settings.TemplatePath, 1);

    zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
    ASSERT_TRUE(Until(MatchState::Playing, 60 * 10));
    GameManager* flow = GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    FirstPlayerController* player = flow->LocalPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(RunData::NumberofWaves, data->AllDifficulty[0]->MaxWave);
    // The HUD is up and shows the player's health.
    UIPlayerBank* hud = UIPlayerBank::Current();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->HealthValue.Get(), nullptr);
    EXPECT_FALSE(hud->HealthValue->GetText().empty());
    EXPECT_EQ(player->CurrentWeapons.size(), 1u);
    // The pause button stands over the HUD; Esc in the arena pauses, and again resumes.
    PauseFlow pause;
    pause.GetMatchState = [] { return GameManager::GetMatchState(); };
    pause.GamePause = [flow](bool paused) { flow->GamePause(paused); };
    UIMenuPause::SetFlow(std::move(pause));
    UIMenuPause* panel = zv::FindObjectOfType<UIMenuPause>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->BtnPause);
    EXPECT_TRUE(panel->BtnPause->ActiveInHierarchy());
    auto esc = [] {
        zv::Input::QueueKey(zv::Key::Escape, true);
        zv::Input::BeginFrame();
        Frame();
        zv::Input::QueueKey(zv::Key::Escape, false);
        zv::Input::BeginFrame();
        Frame();
    };
    esc();
    EXPECT_EQ(GameManager::GetMatchState(), MatchState::Pause);
    esc();
    EXPECT_EQ(GameManager::GetMatchState(), MatchState::Playing);

    int most = 0;
    for (int i = 0; i < 60 * 90 && GameManager::GetMatchState() == MatchState::Playing; ++i) {
        Frame();
        most = std::max(most, flow->EntitySpawnerManager->LivingEnemyCount());
    }
    EXPECT_GT(most, 0);
    EXPECT_EQ(GameManager::GetMatchState(), MatchState::Shoping)
        << "the player should outlive the first wave";
    EXPECT_EQ(flow->EntitySpawnerManager->LivingEnemyCount(), 0);
    // The rest phase brings the portal; standing in it and pressing its button leads on to
    // the second wave.
    MapMananger* map = MapMananger::Instance();
    ASSERT_NE(map, nullptr);
    EnterNextLevel* portal = map->EnterNextLevel.Get();
    ASSERT_NE(portal, nullptr);
    for (int i = 0; i < 60 * 5 && !portal->Owner().ActiveSelf(); ++i)
        Frame();
    ASSERT_TRUE(portal->Owner().ActiveSelf());
    player->GetTransform().SetPosition(portal->GetTransform().Position());
    Frames(3);
    ASSERT_TRUE(portal->GoButton && portal->GoButton->ActiveSelf());
    portal->GoButton->GetComponent<zv::Button>()->Press();
    ASSERT_TRUE(Until(MatchState::Playing, 60 * 15));
    EXPECT_EQ(RunData::GameWave, 1);
}
