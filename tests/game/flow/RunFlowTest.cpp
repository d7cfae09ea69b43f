// A whole run through the game scene: three waves, each rest phase left through the passage
// as the portal drives it, the run won at the end of the last wave's timer.
#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/effects/EffectPoolManager.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerReferences.h"
#include "game/flow/loot/PickupItem.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/records/MonsterSettings.h"
#include "tests/game/flow/FlowRig.h"

namespace {

class RunFlow : public FlowRig {};

// Every cache scene the wave entry makes, by its makers.
const std::set<std::string> WAVE_SCENES = {"BirthesScene",     "UnitsScene",       "EntitiesScene",
                                           "ItemesScene",      "ConsumablesScene", "BoxItemsScene",
                                           "ProjectilesScene", "EffectScene"};

} // namespace

TEST_F(RunFlow, ThreeWavesPlayThroughTheirRestPhasesToAWonRun) {
    LoadLevel();
    GameManager* flow = GameManager::Instance();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->LocalPlayer(), nullptr);
    EXPECT_EQ(PlayerManager::Instance()->GetMyPlayer()->PlayerController, flow->LocalPlayer());

    int restPhases = 0;
    zv::Subscription rest = EventHelper::onEndWaveTimeout.Add([&] { ++restPhases; });
    std::vector<std::vector<std::pair<std::string, zv::RefHandle>>> waveScenes;
    for (int wave = 0; wave < 3; ++wave) {
        ASSERT_TRUE(UntilState(MatchState::Playing)) << "wave " << wave;
        EXPECT_EQ(RunData::GameWave, wave);
        // The wave's own cache scenes, and none of the last wave's any more.
        std::set<std::string> names;
        for (const std::string& n : flow->CacheSceneNames())
            names.insert(n);
        EXPECT_EQ(names, WAVE_SCENES) << "wave " << wave;
        const auto loaded = LoadedScenes();
        if (!waveScenes.empty()) {
            for (const auto& old : waveScenes.back()) {
                EXPECT_TRUE(std::none_of(loaded.begin(), loaded.end(),
                                         [&](const auto& s) { return s.second == old.second; }))
                    << old.first << " of wave " << wave - 1 << " is still loaded";
            }
        }
        std::vector<std::pair<std::string, zv::RefHandle>> mine;
        for (const auto& s : loaded)
            if (WAVE_SCENES.count(s.first)) mine.push_back(s);
        EXPECT_EQ(mine.size(), WAVE_SCENES.size());
        waveScenes.push_back(mine);

        if (wave == 2) break;
        ASSERT_TRUE(UntilState(MatchState::Shoping, 60 * 15)) << "wave " << wave;
        // The rest phase opens with the end-of-wave event; then the player walks to the portal.
        ASSERT_TRUE(FramesUntil([&] { return restPhases == wave + 1; }, 60 * 3)) << "wave " << wave;
        // The portal: take-off, the screen goes dark, the player is parked, the screen clears.
        bool tookOff = false;
        flow->GoNextLevel([&] { tookOff = true; });
        EXPECT_EQ(GameManager::GetMatchState(), MatchState::Wait);
        ASSERT_TRUE(FramesUntil([&] { return tookOff; }, 60 * 5));
        flow->ReadEnterNextLevel();
        Frames(60);
        EXPECT_FLOAT_EQ(flow->LocalPlayer()->GetTransform().Position().y,
                        static_cast<float>(zv::Device::ScreenWidth() + GameManager::PARKING_MARGIN))
            << "the take-off's rise still moves the parked player";
        flow->CompleteWork();
    }

    ASSERT_TRUE(UntilState(MatchState::Finish, 60 * 15));
    const float finishedAt = zv::Time::TimeSinceStart();
    Frames(60 * 6);
    EventHelper::onEndWaveTimeout.Remove(rest);

    const std::vector<MatchState> expected = {
        MatchState::Wait, MatchState::Playing, MatchState::Shoping,
        MatchState::Wait, MatchState::Playing, MatchState::Shoping,
        MatchState::Wait, MatchState::Playing, MatchState::Finish,
    };
    EXPECT_EQ(States, expected);
    EXPECT_EQ(RunData::GameWave, 2);
    EXPECT_TRUE(GameManager::GameIsWin);
    EXPECT_EQ(Events, (std::vector<std::string>{"StartGame", "GameSuccess"}));

    // The run's records: the character's best level, the best wave, the next difficulty unlocked
    // and flagged as new.
    const std::string character = Local->CurrentCharacter->ItemName;
    EXPECT_EQ(SaveData::GetCardInt(character, SaveData::CARD_LEVEL), 0);
    EXPECT_EQ(SaveData::Instance()->GetDifficultyMaxLevel(0), 3);
    const std::string& next = GameData::Instance()->AllDifficulty[1]->ItemName;
    EXPECT_EQ(SaveManager::GetLockState(next), 1);
    EXPECT_EQ(SaveData::GetInt(SaveData::NEW_DIFFICULTY), 1);

    // The end-of-run scene is asked for once, 3 s after the last timer ran out.
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_EQ(Loads[0].first, "GameFinish");
    EXPECT_NEAR(Loads[0].second - finishedAt, 3.0f, 1.5f / 60);
    // Combat time counts the three waves' fighting only.
    EXPECT_NEAR(GameManager::GameCombatTime, 30.0f, 0.1f);
}

TEST_F(RunFlow, APauseWhilePausedIsIgnoredSoTheResumeReturnsToPlay) {
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    GameManager* flow = GameManager::Instance();
    States.clear();
    std::vector<bool> fromPause;
    auto sub = EventHelper::onMatchStateChange.Add([&](MatchState, bool c) { fromPause.push_back(c); });
    flow->GamePause(true);
    flow->GamePause(true);
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    flow->GamePause(false);
    EventHelper::onMatchStateChange.Remove(sub);
    EXPECT_EQ(States, (std::vector<MatchState>{MatchState::Pause, MatchState::Playing}));
    EXPECT_EQ(fromPause, (std::vector<bool>{false, true}));
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
}

TEST_F(RunFlow, ARunLostDuringTheWaveCompletedBannerAsksForTheEndOfRunSceneOnce) {
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Shoping, 60 * 20));
    // The rest phase's page is due in 2 s; the run ends before it.
    Frames(30);
    MainService::Instance()->CleanUpRoom(false, true, false);
    const float lostAt = zv::Time::TimeSinceStart();
    Frames(60 * 5);
    EXPECT_EQ(GameManager::GetMatchState(), MatchState::Finish);
    EXPECT_FALSE(GameManager::GameIsWin);
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_NEAR(Loads[0].second - lostAt, 2.5f, 1.5f / 60);
    EXPECT_EQ(Events, (std::vector<std::string>{"StartGame", "GameFail"}));
    // The wave's end recorded its best wave; the loss adds nothing.
    EXPECT_EQ(SaveData::Instance()->GetDifficultyMaxLevel(0), 1);
}

TEST_F(RunFlow, TheSpawnerFillsTheWaveWithTheContentsMonstersAndTheWavesEndClearsTheArena) {
    RecordReleases = false;
    // Every kind has been seen before: no first-sighting focus stops the game.
    for (const MonsterSettings& m : GameData::Instance()->AllMonsters)
        zv::Store::Instance().SetInt(m.Settings.TemplatePath, 1);
    // The unarmed player outlives the wave: a death would hold time for the revive offer.
    Local->Effects.SetInt(EffectKey::hp_cap, 100000);
    Local->Effects.SetInt(EffectKey::stat_max_hp, 100000);
    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Playing));
    EntitySpawnerManager* spawner = Parts.Spawner;
    int most = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            most = std::max(most, spawner->LivingEnemyCount());
            return GameManager::GetMatchState() == MatchState::Shoping;
        },
        60 * 12));
    EXPECT_GT(most, 0);
    EXPECT_EQ(spawner->LivingEnemyCount(), 0);
    EXPECT_EQ(spawner->QueuedCount(), 0u);
    EXPECT_TRUE(MainService::Instance()->Cleaningup());
}

TEST_F(RunFlow, AResumedRunLandsStraightInTheRestPhaseOfItsSavedWave) {
    auto* saves = zv::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    GameSave snapshot;
    snapshot.GameCombatTime = 42.5f;
    snapshot.BoxItems = {0, 1};
    saves->GameSaveData = snapshot;
    zv::DontDestroyOnLoad(&saves->Owner());
    RunData::ResumedFromState = true;
    RunData::GameWave = 1;
    int restPhases = 0;
    FlowHooks::Instance().OpenRestPhase = [&] { ++restPhases; };

    LoadLevel();
    ASSERT_TRUE(UntilState(MatchState::Shoping, 60 * 5));
    Frames(60);
    EXPECT_EQ(States, (std::vector<MatchState>{MatchState::Wait, MatchState::Shoping}));
    EXPECT_EQ(Events, (std::vector<std::string>{"StartGame"}));
    EXPECT_EQ(RunData::GameWave, 1);
    EXPECT_FALSE(RunData::ResumedFromState);
    EXPECT_FLOAT_EQ(GameManager::GameCombatTime, 42.5f);
    EXPECT_EQ(restPhases, 1);
    // No wave is entered: the rest phase makes its box items' scene, and the pools theirs as
    // a wave would, the items in the order they are laid out (the stored list from its end).
    EXPECT_EQ(GameManager::Instance()->CacheSceneNames(),
              (std::vector<std::string>{"BoxItemsScene", "ProjectilesScene", "EffectScene"}));
    EXPECT_TRUE(Parts.Effects->CleaningUp()) << "as at the end of a wave";
    const auto& items = MainService::Instance()->BoxItems;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], GameData::Instance()->AllProp[1].get());
    EXPECT_EQ(items[1], GameData::Instance()->AllProp[0].get());
    // Laid out in the box items' scene, which goes at the passage with the pools' scenes.
    const std::vector<PickupItem*> laid = zv::FindObjectsOfType<PickupItem>();
    ASSERT_EQ(laid.size(), 2u);
    for (PickupItem* item : laid) {
        EXPECT_EQ(item->Owner().GetScene(), MainService::Instance()->BoxItemsScene());
        EXPECT_TRUE(item->m_TrggerEnable);
    }
    const auto before = LoadedScenes();
    GameManager::Instance()->CompleteWork();
    ASSERT_TRUE(UntilState(MatchState::Playing, 60 * 10));
    const auto after = LoadedScenes();
    for (const auto& old : before) {
        if (old.first != "BoxItemsScene" && old.first != "ProjectilesScene" && old.first != "EffectScene")
            continue;
        EXPECT_TRUE(
            std::none_of(after.begin(), after.end(), [&](const auto& s) { return s.second == old.second; }))
            << old.first << " of the resumed rest phase is still loaded";
    }
    EXPECT_TRUE(zv::FindObjectsOfType<PickupItem>().empty());
}
