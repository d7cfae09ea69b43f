// A Single run from the set-up page's start to the end-of-run scene, headless, played by the
// scripted pilot on the real arena: the landing, the banner, three waves of the content's
// monsters fought by the auto-aiming weapon, the loot collected, each rest phase walked, the
// passage, the win and its records; the loss after a revive; the same seed giving the same run.
#include <functional>

#include "engine/core/Transform.h"
#include "engine/ui/widgets/Text.h"
#include "game/ads/ADBuyUI.h"
#include "game/ads/CSJRewardADMgr.h"
#include "game/frame/SaveData.h"
#include "tests/e2e/flowrun/WholeRunRig.h"

namespace {

class WholeRun : public WholeRunRig {};

const std::vector<MatchState> WON_RUN = {
    MatchState::Wait,    MatchState::Playing, MatchState::Shoping, MatchState::Wait,   MatchState::Playing,
    MatchState::Shoping, MatchState::Wait,    MatchState::Playing, MatchState::Finish,
};

} // namespace

TEST_F(WholeRun, ThreeWavesWithTheirRestPhasesWinTheRunAndRecordIt) {
    Local->Effects.SetInt(EffectKey::stat_harvesting, 5);
    // Lucky enough for the waves to drop boxes.
    Local->Effects.SetInt(EffectKey::stat_luck, 400);
    PlayWholeRun();

    EXPECT_EQ(States, WON_RUN);
    EXPECT_EQ(HubFilled, 2) << "the last wave's end opens no rest phase";
    EXPECT_TRUE(GameManager::GameIsWin);
    EXPECT_EQ(RunData::GameWave, 2);
    EXPECT_EQ(Events, (std::vector<std::string>{"StartGame", "GameSuccess"}));
    // The landing and the banner come before the fight.
    ASSERT_GE(StateTimes.size(), 2u);
    EXPECT_GT(StateTimes[1] - StateTimes[0], 2.5f);
    ASSERT_EQ(Waves.size(), 3u);
    for (const Wave& w : Waves) {
        EXPECT_GT(w.PeakUnits, 0) << "every wave brings the content's monsters";
        EXPECT_GT(w.PeakPickups, 0u) << "and they die to the weapon, leaving loot";
    }

    // Gold: the start, the coins, the harvest at each wave's end, less the prices paid, plus
    // the box items left lying and sold at the next wave's entry.
    EXPECT_GT(Coins, 0);
    EXPECT_GE(Harvest, 3 * 5);
    EXPECT_EQ(Bought, 2);
    EXPECT_EQ(Local->Gold, 30 + Coins + Harvest - Prices + Recycling);
    // The first rest phase took its box items from their panels, the second left them lying.
    EXPECT_FALSE(BoxItemsSeen.empty());
    EXPECT_GT(Recycling, 0);
    // Each rest phase took every level-up choice, and kept the run's snapshot.
    EXPECT_GT(LevelUpsTaken, 0);
    EXPECT_EQ(UpgradesLeft, (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(GameSaveInRest, (std::vector<bool>{true, true}));
    EXPECT_FALSE(zv::Store::Instance().HasKey("GameSave")) << "the finished run's snapshot is gone";

    // The records: the best wave of the difficulty, the next one unlocked and flagged as new.
    EXPECT_EQ(zv::Store::Instance().GetInt("DifficultyMaxLevel_0", -1), 3);
    const std::string& next = GameData::Instance()->AllDifficulty[1]->ItemName;
    EXPECT_EQ(SaveManager::GetLockState(next), 1);
    EXPECT_EQ(SaveData::GetInt(SaveData::NEW_DIFFICULTY), 1);
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_EQ(Loads[0].first, "GameFinish");
    EXPECT_NEAR(Loads[0].second - FinishedAt, 3.0f, 1.5f / 60);
}

TEST_F(WholeRun, OneReviveByTwoAdvertsThenADeathWithoutOneLosesTheRunAsItStood) {
    RunData::RebirthNumber = 1;
    ClientStaticConfig::Instance()->RebirthNeedADCount = 2;
    StartRun();
    FightWave();
    ASSERT_EQ(State(), MatchState::Shoping);
    RestPhase(true);
    const int best = zv::Store::Instance().GetInt("DifficultyMaxLevel_0", -1);
    ASSERT_EQ(best, 1);
    // From the next wave on the first hit kills.
    Local->Effects.SetInt(EffectKey::hp_cap, 1);
    Passage();
    ASSERT_TRUE(UntilState(MatchState::Playing, 10));
    FirstPlayerController* player = RunPilot::Player();
    ASSERT_TRUE(RunPilot::Until([&] { return player->IsDead; }, 60 * WAVE_SECONDS));

    // The offer: time stands still beneath it.
    ADBuyUI* dialog = Service()->ADBuyUI.Get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Owner().ActiveInHierarchy());
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    const float heldAt = zv::Time::TimeSinceStart();
    RunPilot::Wait(1);
    EXPECT_EQ(zv::Time::TimeSinceStart(), heldAt);
    EXPECT_EQ(State(), MatchState::Playing);
    // Two adverts for a revive: Yes, the first watched to its end, "1/2"; Yes again, and the
    // player stands again at the origin.
    zv::Text* count = dialog->ADLookCount.Get();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetText(), "0/2");
    const auto ready = [] { return CSJRewardADMgr::Instance() && CSJRewardADMgr::Instance()->HasCached(); };
    ASSERT_TRUE(RunPilot::Until(ready, 60 * 3));
    ASSERT_TRUE(RunPilot::Press("Yes"));
    ASSERT_TRUE(RunPilot::Until([&] { return count->GetText() == "1/2"; }, 60 * 10));
    EXPECT_TRUE(player->IsDead);
    EXPECT_EQ(zv::Time::TimeScale(), 0.0f);
    EXPECT_EQ(zv::Time::TimeSinceStart(), heldAt);
    ASSERT_TRUE(RunPilot::Until(ready, 60 * 3));
    ASSERT_TRUE(RunPilot::Press("Yes"));
    ASSERT_TRUE(RunPilot::Until([&] { return !player->IsDead; }, 60 * 10));
    EXPECT_EQ(RunData::RebirthADCount, 0);
    EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    EXPECT_EQ(RunData::RebirthNumber, 0);
    const zv::Vec3 at = player->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, 0);
    // Immune for 2 s among the monsters.
    RunPilot::Frame();
    EXPECT_FALSE(dialog->Owner().ActiveInHierarchy());
    const float revivedAt = zv::Time::TimeSinceStart();
    RunPilot::Until([&] { return zv::Time::TimeSinceStart() - revivedAt >= 1.9f; }, 60 * 3);
    EXPECT_FALSE(player->IsDead);
    EXPECT_EQ(player->CurrentStats.health, player->MaxStats.health);

    // The next death has no revive left: the run is lost at once.
    ASSERT_TRUE(RunPilot::Until([&] { return player->IsDead; }, 60 * WAVE_SECONDS));
    EXPECT_FALSE(dialog->Owner().ActiveInHierarchy());
    EXPECT_EQ(State(), MatchState::Finish);
    const float lostAt = zv::Time::TimeSinceStart();
    RunPilot::Wait(4);
    EXPECT_FALSE(GameManager::GameIsWin);
    EXPECT_EQ(Events, (std::vector<std::string>{"StartGame", "RewardAD_Buy_Rebirth", "RewardAD_Buy_Rebirth",
                                                "GameFail"}));
    EXPECT_EQ(zv::Store::Instance().GetInt("DifficultyMaxLevel_0", -1), best)
        << "a lost wave is no best wave";
    ASSERT_EQ(Loads.size(), 1u);
    EXPECT_EQ(Loads[0].first, "GameFinish");
    EXPECT_NEAR(Loads[0].second - lostAt, 2.5f, 1.5f / 60);
}

TEST_F(WholeRun, TheSameSeedPlaysTheSameRunWaveForWave) {
    PlayWholeRun();
    const std::vector<std::string> first = Snapshots;
    ASSERT_EQ(first.size(), 3u);
    TearDown();
    SetUp();
    PlayWholeRun();
    EXPECT_EQ(Snapshots, first);
    std::size_t hash = 0;
    for (const std::string& s : Snapshots)
        hash = hash * 31 + std::hash<std::string>{}(s);
    RecordProperty("snapshot_hash", std::to_string(hash));
}

TEST_F(WholeRun, ASavedRestPhaseResumesWithItsBoxItemsLyingAsBefore) {
    // A difficulty of the content: the snapshot names it.
    Local->SetDifficulty(GameData::Instance()->AllDifficulty[0].get());
    Local->Effects.SetInt(EffectKey::stat_luck, 400);
    StartRun();
    FightWave();
    ASSERT_TRUE(RunPilot::Until([&] { return RestPhases == 1; }, 60 * 3));
    RunPilot::Wait(1);
    std::vector<const PropCard*> lying;
    for (PickupItem* item : zv::FindObjectsOfType<PickupItem>())
        lying.push_back(item->Item());
    ASSERT_FALSE(lying.empty());
    ASSERT_TRUE(zv::Store::Instance().HasKey("GameSave"));

    // The set-up page's continue, later: the snapshot read back and the game scene loaded.
    SaveManager* saves = SaveManager::Instance();
    saves->GameSaveData.reset();
    saves->LoadGameData();
    ASSERT_TRUE(saves->GameSaveData);
    ASSERT_TRUE(Local->ResumeFromState(*saves->GameSaveData));
    States.clear();
    StartRun();
    ASSERT_TRUE(UntilState(MatchState::Shoping, 10));
    RunPilot::Wait(1);
    EXPECT_EQ(States, (std::vector<MatchState>{MatchState::Wait, MatchState::Shoping}));
    EXPECT_EQ(RunData::GameWave, 0);
    std::vector<const PropCard*> again;
    std::vector<PickupItem*> items = zv::FindObjectsOfType<PickupItem>();
    for (PickupItem* item : items)
        again.push_back(item->Item());
    std::sort(lying.begin(), lying.end());
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, lying);
    for (PickupItem* item : items)
        EXPECT_EQ(item->Owner().GetScene(), Service()->BoxItemsScene());

    // It works as a fresh one: walked onto, a box item opens its panel; the passage leads on.
    zv::Ref<PickupItem> first(items.front());
    ASSERT_TRUE(Pilot.WalkTo(first->GetTransform().Position().XY(), 4));
    EXPECT_TRUE(RunPilot::Until([&] { return PanelOpened(first.Get()); }, 30));
    Pilot.WalkTo({0, 0}, 10);
    Passage();
    ASSERT_TRUE(UntilState(MatchState::Playing, 10));
    EXPECT_EQ(RunData::GameWave, 1);
    EXPECT_TRUE(Service()->BoxItems.empty()) << "the ones left lying were sold at the entry";
}
