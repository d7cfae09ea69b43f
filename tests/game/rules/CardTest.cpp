/*
 * Checks cards and the content database against a small authored set of characters, weapons, props
 * and difficulties. Stored values set through SetCard and SaveData decide how many upgrade levels
 * a card applies and whether it is locked. Equipping a card then changes the player's effect
 * totals, and discarding it changes them back. Several tests build up stored state step by step,
 * so the order of their checks matters.
 */
#include <gtest/gtest.h>

#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "game/rules/effects/ReplaceEffect.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "tests/game/rules/RulesContent.h"

using CardsFixture = RulesContent;

// A character's bought level decides how many of its upgrade levels apply; levels above the
// authored records apply only the ones that exist.
TEST_F(CardsFixture, CharacterEquipsItsBoughtLevelsAndDiscardingRestoresTheTable) {
    // The database owns its cards, and the raw pointers taken here are valid as long as it lives.
    CharacterCard* hero = Data->AllCharacter[0].get();
    ASSERT_EQ(hero->UpgradeDatas.size(), 3u);
    struct Case {
        int bought;
        int armor, dodge;
    };
    // Armor runs 0, 1, 3, 7, so the three records add 1, 2 and 4, and dodge comes with the third
    // alone. A bought level of 10 gives the same totals as 3.
    const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 3, 0}, {3, 7, 7}, {10, 7, 7}};
    for (const Case& c : cases) {
        SetCard("char_a", CardBase::LevelUpKey, c.bought);
        EXPECT_EQ(hero->LevelUp(), c.bought);
        // Read anew in each round, because the check is on the difference: the card's own effect
        // adds 2 at every bought level.
        const int hp = Local->Effects.GetInt("stat_max_hp");
        Local->AddCharacter(hero);
        EXPECT_EQ(Local->Effects.GetInt("stat_max_hp"), hp + 2) << c.bought;
        EXPECT_EQ(Local->Effects.GetInt("stat_armor"), c.armor) << c.bought;
        EXPECT_EQ(Local->Effects.GetInt("stat_dodge"), c.dodge) << c.bought;
        Local->RemoveItem(hero);
        EXPECT_EQ(Local->Effects.GetInt("stat_max_hp"), hp);
        EXPECT_EQ(Local->Effects.GetInt("stat_armor"), 0);
        EXPECT_EQ(Local->Effects.GetInt("stat_dodge"), 0);
        EXPECT_TRUE(Local->Items.empty());
    }

    // The card's effects go first, then levels 1, 2, ... in order; discarding takes them off
    // in the same order, which a stack of replacements makes visible.
    ReplaceEffect base, one, two;
    // Distinct values show which replacement was written last.
    for (auto [e, v] : {std::pair{&base, 1}, {&one, 2}, {&two, 3}}) {
        e->Key = "hp_start_wave";
        e->value = v;
    }
    UpgradeData l1, l2;
    l1.Effects = {&one};
    l2.Effects = {&two};
    CardBase card;
    card.ItemName = "plain_card";
    card.Effects = {&base};
    card.UpgradeDatas = {&l1, &l2};
    card.EquipThis(*Local); // a plain card has no bought level: only its own effects
    EXPECT_EQ(Local->Effects.GetInt("hp_start_wave"), 1);
    card.DiscardThis(*Local);
    // The same effects now sit on a character card, whose stored level of 2 brings in both upgrade
    // records.
    SetCard("hero_b", CardBase::LevelUpKey, 2);
    CharacterCard stacked;
    stacked.ItemName = "hero_b";
    stacked.Effects = card.Effects;
    stacked.UpgradeDatas = card.UpgradeDatas;
    stacked.EquipThis(*Local);
    EXPECT_EQ(Local->Effects.GetInt("hp_start_wave"), 3);
    stacked.DiscardThis(*Local);
    // Equipping wrote 1, 2 and 3. Taking off in the same order puts back the starting value, then
    // 1, then 2, so 2 remains. The reverse order would end at the starting value.
    EXPECT_EQ(Local->Effects.GetInt("hp_start_wave"), 2);
}

TEST_F(CardsFixture, EffectTextsListUpgradeOnlyEffectsOnceAndPreviewLevels) {
    CharacterCard* hero = Data->AllCharacter[0].get();
    SetCard("char_a", CardBase::LevelUpKey, 2);
    const std::string hp = "<color=#28D121>+2</color> Max HP\r\n";
    // An argument of -1 means the bought level, here 2, so armor reads 1 + 2 = 3.
    EXPECT_EQ(hero->GetEffectsText(-1), hp + "<color=#28D121>+3</color> Armor\r\n");
    // A level at or below the bought one shows its total without a gain in brackets.
    EXPECT_EQ(hero->GetEffectsText(1), hp + "<color=#28D121>+1</color> Armor\r\n");
    // A level above the bought one adds the gain in brackets: armor goes from 3 to 7, so +4, and
    // dodge from 0 to 7, so +7.
    EXPECT_EQ(hero->GetEffectsText(3),
              hp + "<color=#28D121>+7</color> Armor<color=#FFB800>  (+4)</color>\r\n" +
                  "<color=#28D121>+7</color> Dodge<color=#FFB800>  (+7)</color>\r\n");
    // Levels past the records are skipped, never read.
    EXPECT_EQ(hero->GetEffectsText(10),
              hero->GetEffectsText(3).substr(0, hp.size()) +
                  "<color=#28D121>+7</color> Armor<color=#FFB800>  (+4)</color>\r\n" +
                  "<color=#28D121>+7</color> Dodge<color=#FFB800>  (+7)</color>\r\n");
    EXPECT_EQ(CardBase().GetEffectsText(-1), "");

    // Kinds must match for upgrade values to add up.
    Effect sum;
    sum.Key = "stat_armor";
    ReplaceEffect other;
    other.Key = "stat_armor";
    other.value = 9;
    UpgradeData level;
    level.Effects = {&other};
    CardBase card;
    card.UpgradeDatas = {&level};
    // The key is the same, but one is a plain Effect and the other a ReplaceEffect, so nothing is
    // added.
    EXPECT_EQ(card.GetUpgradeData(&sum, 1), 0);
    EXPECT_EQ(card.GetUpgradeData(&other, 1), 9);
    // If the effect's own value and the level's were both counted, the preview on the next line
    // would give 18.
    EXPECT_EQ(other.GetValue(Local, &card, -1), 9);
    EXPECT_EQ(other.GetValue(Local, &card, 1), 9); // not in the card's own list: upgrades only
}

TEST_F(CardsFixture, StoredProgressAndLockStates) {
    CharacterCard* hero = Data->AllCharacter[0].get();
    CharacterCard* free = Data->AllCharacter[1].get();
    WeaponCard* weapon = Data->AllWeapon[0].get();
    WeaponCard* freeWeapon = Data->AllWeapon[2].get();
    PropCard* mixItem = Data->AllProp[2].get();
    DifficultyCard* d0 = Data->AllDifficulty[0].get();
    DifficultyCard* d1 = Data->AllDifficulty[1].get();
    DifficultyCard* d2 = Data->AllDifficulty[2].get();

    // A fresh store.
    EXPECT_EQ(hero->Level(), -1);
    // With nothing stored, the recorded levels read -1, which keeps "never played" apart from a
    // real zero, while the bought level starts at 0.
    EXPECT_EQ(hero->EndLessLevel(), -1);
    EXPECT_EQ(hero->EndLessDiff(), -1);
    EXPECT_EQ(hero->LevelUp(), 0);
    EXPECT_EQ(hero->GetADPro(), 0);
    hero->SetADPro(2);
    EXPECT_EQ(hero->GetADPro(), 2);
    // The store key is the card's item name with the counter's name appended.
    EXPECT_EQ(zv::Store::Instance().GetInt("char_aTodayADPro"), 2);

    struct Case {
        const char* what;
        const CardBase* card;
        bool locked;
    };
    auto check = [](std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(c.card->IsLock(), c.locked) << c.what;
    };
    // Checks the locks before anything is unlocked. The later rounds each change some stored state
    // and look at the cards it affects.
    check({{"character", hero, true},
           {"default character", free, false},
           {"weapon", weapon, true},
           {"default weapon", freeWeapon, false},
           {"mix item outside a mix run", mixItem, true},
           {"first difficulty", d0, false},
           {"second difficulty", d1, true},
           {"third difficulty", d2, true},
           {"level-up card", Data->AllLevelUpCards[0].get(), false}});

    // Setting this switch to true opens the character that was locked above.
    ClientStaticConfig::Instance()->EnableLockRole = true;
    RunData::IsMixRun = true;
    SaveData::Instance()->SetDifficultyMaxLevel(1, 14); // one wave short of the second's 15
    check({{"any character with roles unlocked", hero, false},
           {"mix item in a mix run", mixItem, false},
           {"third difficulty, previous not passed", d2, true}});
    // Switched off again, so the character's next result comes from its own stored key.
    ClientStaticConfig::Instance()->EnableLockRole = false;

    // Fifteen waves on the second difficulty is exactly enough to open the third.
    SaveData::Instance()->SetDifficultyMaxLevel(1, 15);
    SaveData::Instance()->SetDifficultyMaxLevel(0, 20);
    SetCard("char_a", CardBase::LockKey, 1);
    SetCard("wpn_a", CardBase::LockKey, 1);
    // The weapon key is stored under the item name, so the second tier is open as well.
    check({{"unlocked character", hero, false},
           {"weapon unlocked, every tier", Data->AllWeapon[1].get(), false},
           {"third difficulty, previous passed", d2, false},
           {"second difficulty, previous passed", d1, false}});
    // Progress is taken back to zero, so the stored key alone must open the third difficulty.
    SaveData::Instance()->SetDifficultyMaxLevel(1, 0);
    SetCard("diff_2", CardBase::LockKey, 1);
    check({{"third difficulty unlocked by its key", d2, false}});
}

TEST_F(CardsFixture, FirstWeaponsPutTheRecommendedFirst) {
    CharacterCard* hero = Data->AllCharacter[0].get();
    WeaponCard* a = Data->AllWeapon[0].get();
    WeaponCard* b = Data->AllWeapon[2].get();
    WeaponCard* c = Data->AllWeapon[3].get();
    struct Case {
        std::vector<std::string> recommended;
        std::vector<WeaponCard*> order;
        int count;
    };
    // The numbers 11, 12 and 13 stand for a, b and c. Words that are not numbers, repeats and
    // unknown numbers are skipped, one string may hold several numbers split by commas, and spaces
    // are ignored. The remaining weapons follow in database order. The second tier of the first
    // weapon is not offered.
    const Case cases[] = {{{"13", "x", "11"}, {c, a, b}, 2},
                          {{}, {a, b, c}, 0},
                          {{"12", "12", "99"}, {b, a, c}, 1},
                          {{" 12"}, {b, a, c}, 1},
                          {{"13, 11"}, {c, a, b}, 2}};
    for (const Case& k : cases) {
        hero->RecommendWeapons = k.recommended;
        // Starts at -1 so that the row expecting 0 shows the method really writes the count.
        int count = -1;
        EXPECT_EQ(hero->GetFirstWeapons(count), k.order);
        EXPECT_EQ(count, k.count);
    }
    EXPECT_TRUE(a->IsRangedWeapon());
    EXPECT_FALSE(b->IsRangedWeapon());
    EXPECT_FALSE(c->IsRangedWeapon());
}

TEST_F(CardsFixture, ContentDatabaseOperations) {
    const zv::Color first = Data->LevelTextColors[0];
    struct ColorCase {
        int index;
        float alpha;
        zv::Color expected;
    };
    // An index outside the table, above or below, falls back to the first colour. The alpha comes
    // from the argument, not from the table.
    const ColorCase colors[] = {{4, 0.5f, {first.r, first.g, first.b, 0.5f}},
                                {-1, 1.0f, {first.r, first.g, first.b, 1.0f}},
                                {1, 1.0f, Data->LevelTextColors[1]}};
    for (const ColorCase& c : colors) {
        const zv::Color got = Data->GetLevelTextColor(c.index, c.alpha);
        EXPECT_EQ(std::tie(got.r, got.g, got.b, got.a),
                  std::tie(c.expected.r, c.expected.g, c.expected.b, c.expected.a))
            << c.index;
    }

    // The first argument picks the list to search: 0 for weapons, 1 for props. Tiers of one weapon
    // share an item name, so both come back.
    EXPECT_EQ(Data->GetCardsFromItemName(0, "wpn_a"),
              (std::vector<CardBase*>{Data->AllWeapon[0].get(), Data->AllWeapon[1].get()}));
    EXPECT_EQ(Data->GetCardsFromItemName(1, "item_mix"), (std::vector<CardBase*>{Data->AllProp[2].get()}));
    EXPECT_TRUE(Data->GetCardsFromItemName(3, "wpn_a").empty());
    // The level picks the tier among cards of the same name, and a tier that does not exist gives
    // null.
    EXPECT_EQ(Data->GetWeaponCard("wpn_a", 2), Data->AllWeapon[1].get());
    EXPECT_EQ(Data->GetWeaponCard("wpn_a", 5), nullptr);
    EXPECT_EQ(Data->AllWeapon[0]->HigherLevelCard, Data->AllWeapon[1].get());
    EXPECT_NE(dynamic_cast<MeleeWeaponStats*>(Data->AllWeapon[2]->Stats.get()), nullptr);

    // Within the 20 authored waves the index is the wave itself. After that the last ten repeat:
    // wave 25 gives 10 + 5 = 15, and wave 30 is back at 10.
    for (auto [wave, index] : {std::pair{5, 5}, {19, 19}, {20, 10}, {25, 15}, {29, 19}, {30, 10}})
        EXPECT_EQ(GameData::GetWaveIndex(wave, 20), index) << wave;
    // Fewer authored waves than endless indexing needs: never past the list.
    for (const int count : {1, 3, 12, 19})
        for (int wave = 0; wave < 100; ++wave) {
            // A list of 3 waves cannot step back ten, so short lists are tried over a long run to
            // show that the index stays inside them.
            const int index = GameData::GetWaveIndex(wave, count);
            EXPECT_TRUE(index >= 0 && index < count) << wave << " of " << count << ": " << index;
        }
    // An empty list has no valid index, so callers get -1 and must check for it.
    EXPECT_EQ(GameData::GetWaveIndex(3, 0), -1);

    struct BanCase {
        ServerGameConfig::GameMode mode;
        int type, number;
        bool allowed;
    };
    // The ban needs the live mode, type 1 and a listed number together. The same number passes
    // under another type or in single play.
    const BanCase bans[] = {{ServerGameConfig::GameMode::Live, 1, 100045, false},
                            {ServerGameConfig::GameMode::Live, 1, 100002, true},
                            {ServerGameConfig::GameMode::Live, 0, 100045, true},
                            {ServerGameConfig::GameMode::Live, 7, 100045, true},
                            {ServerGameConfig::GameMode::Single, 1, 100045, true},
                            {ServerGameConfig::GameMode::Cooperation, 1, 100001, true}};
    for (const BanCase& c : bans) {
        // The mode lives on a shared instance, so each row sets it before asking.
        ServerGameConfig::Instance()->mGameMode = c.mode;
        EXPECT_EQ(Data->CheckPropCanUse(c.type, c.number), c.allowed) << c.type << " " << c.number;
    }
}

TEST_F(CardsFixture, ValidationKeepsIdsEqualToPositions) {
    zv::Log::Capture log;
    // IDs 5, 7 and the difficulty's 3 differ from their positions and are rewritten, which makes
    // the three cards in the log line. The 9 lies behind the empty slot and is neither changed nor
    // counted.
    const auto data = GameData::FromText(R"({
        "AllWeapon": [{"ID": 5}, {"ID": 7}, null, {"ID": 9}],
        "AllDifficulty": [{"ID": 0}, {"ID": 3, "DifficultyLevel": 8}]})",
                                         "Renumbered");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->AllWeapon[0]->ID, 0);
    EXPECT_EQ(data->AllWeapon[1]->ID, 1);
    EXPECT_EQ(data->AllWeapon[2], nullptr);
    EXPECT_EQ(data->AllWeapon[3]->ID, 9); // the walk stops at the empty slot
    EXPECT_EQ(data->AllDifficulty[1]->ID, 1);
    // The difficulty's level is corrected along with its ID: the written 8 becomes 1.
    EXPECT_EQ(data->AllDifficulty[1]->Level(), 1);
    EXPECT_EQ(data->AllDifficulty[1]->ItemType, "Txt_GameUI_Difficulty");
    EXPECT_EQ(log.Count("3 cards had an ID other than their position"), 1u);
    // Text that cannot be parsed gives null, not an empty database.
    EXPECT_EQ(GameData::FromText("{not json", "Broken"), nullptr);
}
