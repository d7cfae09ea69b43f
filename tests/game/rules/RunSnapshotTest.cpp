/*
 * Checks that a run survives being saved, turned into text and resumed, and that a bad snapshot
 * cannot replace a live run. The tests play a run through the rig, take a GameSave from it and
 * compare fields, or save again after the resume and compare the two records whole. Cards are
 * stored as numbers that the resume looks up in the loaded content, so many expectations pair a
 * stored number with a content entry. The rig's queue and boxes are inputs to saving that the
 * tests change between steps.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "game/frame/SaveManager.h"
#include "tests/game/rules/SnapshotRig.h"

namespace {

class RunSnapshotTest : public SnapshotRig {};

} // namespace

// The snapshot goes through its stored text and back into a run that was thrown away; the
// resumed run saves exactly what the first one did.
TEST_F(RunSnapshotTest, ResumedRunEqualsTheSavedOneKeyByKey) {
    PlaySomeRun();
    Boxes = {Data->AllProp[1].get(), Data->AllProp[0].get(), Data->AllProp[3].get()};
    const GameSave before = Save(*Local);
    // The boxes are stored in the reverse of the order given above: props 1, 0, 3 become 3, 0, 1.
    EXPECT_EQ(before.BoxItems, (std::vector<int>{3, 0, 1}));
    EXPECT_EQ(before.CurrentOtherCharacterID, -1);
    // This is the weapon's own number, not its position: the resume below finds AllWeapon[0] for
    // it. The Weapons list stores positions instead.
    EXPECT_EQ(before.StartingWeapon, 11);

    const std::string text = SaveManager::Serialize(before);
    // Wipes the statics and the record, so that nothing left over from the first run can make the
    // comparison pass. Gold goes to 0 because a reset alone would leave the starting 30.
    RunData::ResetRunStatics();
    Local->Reset(false);
    Local->Gold = 0;
    const std::optional<GameSave> stored = SaveManager::Deserialize<GameSave>(text);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(Local->ResumeFromState(*stored));

    EXPECT_TRUE(RunData::ResumedFromState);
    EXPECT_EQ(RunData::GameWave, 6);
    EXPECT_EQ(RunData::Difficulty, Data->AllDifficulty[1].get());
    EXPECT_EQ(Local->CurrentLevel, 7);
    EXPECT_FLOAT_EQ(Local->CurrentXp, 30.5f);
    // Completing level 8 needs (8 + 3) squared.
    EXPECT_EQ(Local->nextlevelxp, 121);
    EXPECT_EQ(Local->StartingWeapon, Data->AllWeapon[0].get());
    EXPECT_EQ(Local->CurrentOtherCharacter, nullptr);
    ASSERT_EQ(Local->ElitesSpawn.size(), 2u);
    EXPECT_EQ(Local->ElitesSpawn[0].UnitStats, &Data->AllMonsters.back().Settings);
    // The second elite has no unit stats, and the resume keeps its entry with a null pointer
    // rather than dropping it.
    EXPECT_EQ(Local->ElitesSpawn[1].UnitStats, nullptr);
    ASSERT_EQ(Local->LockedShopItems.size(), 2u);
    EXPECT_EQ(Local->LockedShopItems.at(12).Card, Data->AllWeapon[2].get());
    EXPECT_EQ(Local->LockedShopItems.at(12).WaveValue, 3);
    EXPECT_FALSE(Local->LockedShopItems.at(12).IsBought);
    EXPECT_EQ(Local->LockedShopItems.at(100002).WaveValue, 4);

    Boxes = {Data->AllProp[1].get(), Data->AllProp[0].get(), Data->AllProp[3].get()};
    const GameSave after = Save(*Local);
    ASSERT_EQ(after.Effects.size(), before.Effects.size());
    // Comparing entry by entry first makes a failure name the effect key; the comparison of the
    // whole records after it covers the remaining fields. The size check above keeps the index
    // valid.
    for (std::size_t i = 0; i < before.Effects.size(); ++i)
        EXPECT_EQ(after.Effects[i], before.Effects[i]) << std::get<0>(before.Effects[i]);
    EXPECT_EQ(after, before);
}

// What is stored never follows the run flow's live lists; the level-up offers are kept only
// while levels are queued.
TEST_F(RunSnapshotTest, SnapshotCopiesWhatItStores) {
    PlaySomeRun();
    const GameSave& first = Save(*Local);
    ASSERT_TRUE(first.UpgradesToProcess);
    // Changes the live queue after the save: the stored list must still read 6, 7, which it would
    // not if the snapshot pointed at the queue.
    Queue.push_back(10);
    EXPECT_EQ(*first.UpgradesToProcess, (std::vector<int>{6, 7}));
    EXPECT_EQ(first.UpgradeCards, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(first.Weapons, (std::vector<int>{0, 2}));
    EXPECT_EQ(first.Items, (std::vector<int>{1, 3})); // the character card is not an item
    EXPECT_EQ(first.ShopItems[1], (GameSave::ShopItem{1, 0, 6, true}));

    Local->Gold = 1;
    // A later GetState may refill the record that first refers to, so the values to compare with
    // are copied out now.
    const GameSave copy = first;
    Queue.clear();
    const std::vector<LevelUpCard*> none;
    // Both the queue and the list of offers are empty here. The four offers stored earlier stay,
    // gold is read anew, and the queue is stored as present but empty, not as absent.
    const GameSave& second = Local->GetState({}, none, 0, 0, 0, 0, 0, &Queue);
    EXPECT_EQ(second.UpgradeCards, copy.UpgradeCards); // nothing queued: left as it was
    EXPECT_EQ(second.Gold, 1);
    EXPECT_EQ(copy.Gold, 123);
    EXPECT_TRUE(second.UpgradesToProcess && second.UpgradesToProcess->empty());
}

// A stored snapshot is outside input: one that names what the content does not have is
// dropped, and the run it would have replaced stays as it was.
TEST_F(RunSnapshotTest, TamperedSnapshotsAreDroppedWithoutTouchingTheRun) {
    PlaySomeRun();
    const GameSave good = Save(*Local);
    struct Case {
        const char* Name;
        void (*Tamper)(GameSave&);
        const char* Reason;
    };
    // Some reasons quote the bad value, others the position in the list: the good run holds two
    // weapons, so the added weapon 4 is reported as weapon 2. Several limits follow from that run
    // being at level 7 with 121 experience needed for the next: 121 is already too much, and eight
    // level-up cards or a queued level 8 are more than it has reached.
    const Case cases[] = {
        {"difficulty", [](GameSave& s) { s.DifficultyID = 3; }, "difficulty 3 does not exist"},
        {"character", [](GameSave& s) { s.CurrentCharacterID = -2; }, "character -2"},
        {"second character", [](GameSave& s) { s.CurrentOtherCharacterID = 9; }, "second character 9"},
        {"starting weapon", [](GameSave& s) { s.StartingWeapon = 77; }, "starting weapon 77"},
        {"weapon", [](GameSave& s) { s.Weapons.push_back(4); }, "weapon 2 names no card"},
        {"item", [](GameSave& s) { s.Items.push_back(-1); }, "item 2 names no card"},
        {"level-up card", [](GameSave& s) { s.LevelUpItems = {2}; }, "level-up card 0"},
        {"locked offer", [](GameSave& s) { std::get<1>(s.LockedShopItems[1]) = 40; }, "locked offer 1"},
        {"shop offer",
         [](GameSave& s) {
             s.ShopItems[2] = {0, 99, 1, false};
         },
         "shop offer 2"},
        {"short shop", [](GameSave& s) { s.ShopItems.pop_back(); }, "3 shop offers"},
        {"level-up offer", [](GameSave& s) { s.UpgradeCards[0] = 5; }, "level-up offer 0"},
        {"box item", [](GameSave& s) { s.BoxItems = {12}; }, "box item 0"},
        {"elite text", [](GameSave& s) { s.ElitesSpawn.push_back("9#x#1"); }, "\"9#x#1\""},
        {"integer over a list", [](GameSave& s) { s.Effects.emplace_back("stats_next_wave", 3); },
         "\"stats_next_wave\" is not an integer entry"},
        // Numbers a run cannot reach.
        {"experience not a number", [](GameSave& s) { s.CurrentXp = std::nanf(""); }, "experience nan"},
        {"experience infinite", [](GameSave& s) { s.CurrentXp = std::numeric_limits<float>::infinity(); },
         "experience inf"},
        {"experience past the level", [](GameSave& s) { s.CurrentXp = 121.0f; }, "does not fit level 7"},
        {"level past the curve", [](GameSave& s) { s.CurrentLevel = 46'338; }, "level 46338 lies outside"},
        {"negative level", [](GameSave& s) { s.CurrentLevel = -1; }, "level -1 lies outside"},
        {"negative gold", [](GameSave& s) { s.Gold = -5; }, "gold is negative: -5"},
        {"negative bonus gold", [](GameSave& s) { s.BonusGold = -1; }, "bonus gold is negative"},
        {"negative free rerolls", [](GameSave& s) { s.FreeRerolls = -1; }, "free rerolls is negative"},
        {"wave past the run", [](GameSave& s) { s.GameWave = 20; }, "wave index 20 lies outside"},
        {"negative wave", [](GameSave& s) { s.GameWave = -1; }, "wave index -1"},
        {"no waves", [](GameSave& s) { s.NumberofWaves = 0; }, "0 waves"},
        {"endless past every wave", [](GameSave& s) { s.IsEndLessRun = true, s.GameWave = 1 << 30; },
         "lies outside"},
        {"combat time", [](GameSave& s) { s.GameCombatTime = -1.0f; }, "combat time"},
        {"elite wave", [](GameSave& s) { s.ElitesSpawn.push_back("-4#1#2031"); }, "lies outside the waves"},
        {"weapons beyond the slots", [](GameSave& s) { s.Weapons.assign(16'000, 0); },
         "16000 weapons where a run holds at most 6"},
        {"more level-ups than levels", [](GameSave& s) { s.LevelUpItems.assign(8, 0); },
         "8 level-up cards taken"},
        {"queued level never reached", [](GameSave& s) { s.UpgradesToProcess = std::vector<int>{8}; },
         "queued level 8"},
        {"too many items", [](GameSave& s) { s.Items.assign(RunData::MAX_ITEMS + 1, 0); }, "items where"},
        {"offer wave", [](GameSave& s) { std::get<2>(s.ShopItems[0]) = -3; }, "wave -3"},
    };
    for (const Case& c : cases) {
        // Each case starts from the good snapshot, so one case's damage cannot cause the refusal
        // expected of the next.
        GameSave bad = good;
        c.Tamper(bad);
        // A refused resume also deletes the stored snapshot. The key is written again for each
        // case, as the previous one removed it.
        zv::Store::Instance().SetString("GameSave", "stored");
        // A new capture per case keeps an earlier case's message from satisfying this one's check.
        zv::Log::Capture log;
        EXPECT_FALSE(Local->ResumeFromState(bad)) << c.Name;
        EXPECT_TRUE(log.Contains(c.Reason)) << c.Name;
        EXPECT_TRUE(log.Contains("cannot be resumed")) << c.Name;
        // The gold and the two weapons of the played run show that the refusal came before the run
        // was changed.
        EXPECT_EQ(Local->Gold, 123) << c.Name;
        EXPECT_EQ(Local->Weapons.size(), 2u) << c.Name;
        EXPECT_FALSE(zv::Store::Instance().HasKey("GameSave")) << c.Name;
    }
    // The untampered snapshot still resumes, so the refusals above come from the tampering and not
    // from the snapshot itself.
    EXPECT_TRUE(Local->ResumeFromState(good));
}

// A slot without a card stays empty through the stored text and back: a shop that rolled
// fewer than four offers, or a level-up slot the pool could not fill, is not card 0.
TEST_F(RunSnapshotTest, EmptySlotsStayEmptyThroughSaveAndResume) {
    PlaySomeRun();
    const std::vector<ShopItem> two{ShopItem(Data->AllWeapon[3].get(), 6, false),
                                    ShopItem(Data->AllProp[0].get(), 6, true)};
    const std::vector<LevelUpCard*> cards{Data->AllLevelUpCards[1].get(), nullptr, nullptr, nullptr};
    Queue.clear();
    const GameSave before = Local->GetState(two, cards, 5, 6, 7, 1, 0, &Queue);
    // Field 1 of a stored offer is the card's position, where 0 is a real card; an empty slot
    // therefore needs a value of its own.
    EXPECT_EQ(std::get<1>(before.ShopItems[2]), RunData::EMPTY_SLOT);
    EXPECT_EQ(std::get<1>(before.ShopItems[3]), RunData::EMPTY_SLOT);
    // Kept with nothing queued: the next level's roll avoids these.
    EXPECT_EQ(before.UpgradeCards, (std::vector<int>{1, -1, -1, -1}));

    const std::optional<GameSave> stored = SaveManager::Deserialize<GameSave>(SaveManager::Serialize(before));
    ASSERT_TRUE(stored);
    ASSERT_TRUE(Local->ResumeFromState(*stored));
    const std::vector<ShopItem> offers = RunData::ShopOffers(*stored);
    // Shop offers come back without their empty slots, two here, while the level-up offers below
    // keep all four places, with null for the empty ones.
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].Card, Data->AllWeapon[3].get());
    EXPECT_TRUE(offers[1].IsBought);
    EXPECT_EQ(RunData::UpgradeOffers(*stored), cards);
    // Saving what was read back must give the same record, so the two offers are padded to four
    // slots again.
    EXPECT_EQ(Local->GetState(offers, RunData::UpgradeOffers(*stored), 5, 6, 7, 1, 0, &Queue), before);

    // Before any level was offered the hub's four slots are empty, and stay so: not card 0.
    const std::vector<LevelUpCard*> none(4, nullptr);
    const GameSave fresh = Local->GetState(two, none, 5, 6, 7, 1, 0, &Queue);
    EXPECT_EQ(fresh.UpgradeCards, (std::vector<int>(4, RunData::EMPTY_SLOT)));
    EXPECT_EQ(RunData::UpgradeOffers(fresh), none);
}
