#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "game/rules/run/RunExtensions.h"
#include "tests/game/rules/RunFixture.h"

using Lines = std::vector<std::string>;

namespace {

GainStatForEveryStatEffect Link(const char* stat, int value, const char* source, int per) {
    GainStatForEveryStatEffect link;
    link.Key = stat;
    link.value = value;
    link.StatScaled = source;
    link.NumberStatScaled = per;
    return link;
}

ConvertStatEffect Conversion(const char* from, int step, float pct, const char* to, int rate) {
    ConvertStatEffect c;
    c.Key = from;
    c.value = step;
    c.PctConverted = pct;
    c.ToStat = to;
    c.ToValue = rate;
    return c;
}

} // namespace

// The local participant and one AI participant through a run's stat, gold and level rules.
TEST_F(RunFixture, RosterScenarioRaisesEventsOnlyForTheLocalParticipant) {
    RunData* ai = AddParticipant(10001, "bot");
    EventRecorder events;

    // After a reset.
    EXPECT_EQ(RunData::Instance(), Local);
    EXPECT_TRUE(Local->HasControl());
    EXPECT_FALSE(ai->HasControl());
    for (RunData* r : {Local, ai}) {
        EXPECT_EQ(r->Gold, 30);
        EXPECT_EQ(r->CurrentLevel, 0);
        EXPECT_EQ(r->nextlevelxp, 16);
        EXPECT_EQ(r->GetAllStat("stat_max_hp"), 10.0f);
        EXPECT_EQ(r->GetAllStat(EffectKey::stat_armor), 0.0f);
        EXPECT_EQ(RunExtensions::GetEffect<int>(r->Effects, "weapon_slot"), 6);
        EXPECT_EQ(RunExtensions::GetEffect<int>(r->Effects, "hp_cap"), 999999);
        EXPECT_TRUE(
            RunExtensions::GetEffect<std::vector<StatEffect*>>(r->Effects, "stats_end_of_wave")->empty());
    }
    EXPECT_EQ(RunData::RebirthNumber, ClientStaticConfig::Instance()->RebirthCount);

    // Experience across several levels: one event per completed level plus a final one.
    Local->AddXP(45);
    EXPECT_EQ(events.Take(), (Lines{"xp(45/16)", "levelup", "xp(29/25)", "levelup", "xp(4/36)"}));
    EXPECT_EQ(Local->CurrentLevel, 2);
    Local->UpdateEffectValue("xp_gain", 50);
    Local->AddXP(3);
    EXPECT_EQ(Local->CurrentXp, 8.5f);
    EXPECT_EQ(events.Take(), (Lines{"xp(8.5/36)"}));

    // The AI participant levels up silently and gains 1 maximum health and a heal per level.
    int body = 0;
    auto* aiBody = reinterpret_cast<PlayerController*>(&body);
    PlayerManager::Instance()->GetPlayer(10001)->PlayerController = aiBody;
    std::vector<int> heals;
    RunHooks::Instance().HealPlayer = [&](PlayerController* p, int v, bool) {
        EXPECT_EQ(p, aiBody);
        heals.push_back(v);
    };
    ai->AddXP(41);
    EXPECT_EQ(ai->CurrentLevel, 2);
    EXPECT_EQ(ai->GetAllStat(EffectKey::stat_max_hp), 12.0f);
    EXPECT_EQ(heals, (std::vector<int>{1, 1}));
    ai->AddGold(10);
    EXPECT_EQ(events.Take(), (Lines{"ai:stat(stat_max_hp,1)", "ai:stat(stat_max_hp,1)"}));

    // Gains multiply every layer of a stat; the layers truncate on their own.
    Local->UpdateEffectValue("gain_stat_armor", 50);
    Local->UpdateEffectValue("stat_armor", 3);
    EXPECT_EQ(Local->GetStat("stat_armor"), 4.5f);
    EXPECT_EQ(Local->GetStatGain("xp_gain"), 1.0f); // no "gain_xp_gain" key
    Local->UpdateEffectValue(EffectKey::gain_stat_luck, 50);
    Local->mTempStats.RemoveStat("stat_luck", 3);
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_luck), -4);
    EXPECT_EQ(Local->GetAllStat("stat_luck"), -4.0f);
    EXPECT_EQ(events.Take(), (Lines{"temp(stat_luck,3)"}));

    // A link to gold follows every gold change.
    GainStatForEveryStatEffect perTen = Link("stat_range", 1, "materials", 10);
    Local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links)->push_back(&perTen);
    Local->mLinkedStats.Reset();
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_range), 3.0f); // 30 gold
    Local->AddGold(5);
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_range), 3.0f); // 35
    Local->AddGold(5);
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_range), 4.0f); // 40
    Local->RemoveGold(100);
    EXPECT_EQ(Local->Gold, 0);
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_range), 0.0f);
    EXPECT_EQ(events.Take(), (Lines{"gold(35)", "gold(40)", "gold(0)"}));

    // Gold converted in steps of 10 into maximum health; 3.5 steps round to 4, 2.5 to 2.
    ConvertStatEffect goldToHp = Conversion("materials", 10, 100.0f, "stat_max_hp", 1);
    std::vector<ConvertStatEffect*> conversions{&goldToHp};
    Local->AddGold(35);
    RunExtensions::ConvertStats(*Local, &conversions, true);
    EXPECT_EQ(Local->Gold, 0);
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_max_hp), 14.0f);
    Local->AddGold(25);
    RunExtensions::ConvertStats(*Local, &conversions, true);
    EXPECT_EQ(Local->Gold, 5);
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_max_hp), 16.0f);
    EXPECT_EQ(events.Take(), (Lines{"gold(35)", "gold(0)", "stat(stat_max_hp,4)", "gold(25)", "gold(5)",
                                    "stat(stat_max_hp,2)"}));

    // A missing key logs "key:不存在", reads 0 and leaves the table as it was.
    const std::size_t keys = Local->Effects.Count();
    zv::Log::Capture log;
    EXPECT_EQ(RunExtensions::GetEffect<int>(Local->Effects, "key"), 0);
    EXPECT_EQ(Local->GetAllStat("key"), 0.0f);
    EXPECT_EQ(RunExtensions::GetEffect<std::vector<StatEffect*>>(Local->Effects, "key"), nullptr);
    EXPECT_EQ(log.Count("key:不存在"), 3u);
    EXPECT_EQ(Local->Effects.Count(), keys);
    EXPECT_FALSE(Local->Effects.Has("key"));
    EXPECT_TRUE(events.Take().empty());
}

TEST_F(RunFixture, TableHoldsTheListedKeysInOrderWithTheirTypesAndDefaults) {
    EXPECT_EQ(Local->Effects.Count(), 133u);
    std::vector<std::string> ints;
    Local->Effects.ForEachInt([&](EffectKey k, int) { ints.emplace_back(EffectKeys::Name(k)); });
    ASSERT_EQ(ints.size(), 103u);
    EXPECT_EQ(ints.front(), "stat_max_hp");
    EXPECT_EQ(ints[16], "gain_stat_max_hp");
    EXPECT_EQ(ints[32], "weapon_slot");
    EXPECT_EQ(ints.back(), "heal_on_crit_kill");

    struct Case {
        const char* key;
        int value;
    };
    for (const Case& c :
         {Case{"weapon_slot", 6}, Case{"max_ranged_weapons", 999}, Case{"max_melee_weapons", 999},
          Case{"max_weapon_tier", 99}, Case{"hp_cap", 999999}, Case{"dodge_cap", 60},
          Case{"hp_start_wave", 100}, Case{"hp_start_next_wave", 100}, Case{"can_attack_while_moving", 1},
          Case{"gold_drops", 100}, Case{"harvesting_growth", 5}, Case{"stat_max_hp", 10},
          Case{"min_weapon_tier", 0}, Case{"hp_shop", 0}})
        EXPECT_EQ(Local->Effects.GetInt(c.key), c.value) << c.key;

    EXPECT_EQ(*Local->Effects.GetPair(EffectKey::remove_speed), IntPair(0, 0));
    const BurningData* burn = Local->Effects.GetBurning(EffectKey::burn_chance);
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->Chance, 0.0f);
    EXPECT_EQ(burn->Duration, 0);
    EXPECT_NE(Local->Effects.GetList<CardBase>(EffectKey::starting_item), nullptr);
    EXPECT_NE(Local->Effects.GetList<Effect>(EffectKey::stats_next_wave), nullptr);

    // Keys that effects create come after the listed ones and go with the next table.
    Local->AddState("brand_new", 4);
    Local->UpdateEffectValue("another_new", 2);
    ints.clear();
    Local->Effects.ForEachInt([&](EffectKey k, int v) {
        ints.push_back(std::string(EffectKeys::Name(k)) + "=" + std::to_string(v));
    });
    EXPECT_EQ(std::vector<std::string>(ints.end() - 2, ints.end()), (Lines{"brand_new=4", "another_new=2"}));
    Local->Reset(false);
    EXPECT_EQ(Local->Effects.Count(), 133u);
    EXPECT_FALSE(Local->Effects.Has("brand_new"));
}

TEST_F(RunFixture, ResetStartsTheRecordOver) {
    RunData::IsEndLessRun = true;
    RunData::ShareReviveCount = 2;
    RunData::ResumedFromState = true;
    RunData::RebirthADCount = 4;
    Local->AddXP(20);
    Local->AddGold(70);
    Local->SetBonusGold(9);
    Local->UpdateEffectValue("stat_armor", 7);
    Local->mTempStats.AddStat("stat_speed", 5);
    Local->LockedShopItems[12] = ShopItem(nullptr, 3, false);

    Local->Reset(false);
    EXPECT_EQ(Local->Gold, 30);
    EXPECT_EQ(Local->BonusGold, 0);
    EXPECT_EQ(Local->CurrentLevel, 0);
    EXPECT_EQ(Local->CurrentXp, 0.0f);
    EXPECT_EQ(Local->nextlevelxp, 16);
    EXPECT_EQ(Local->GetAllStat("stat_armor"), 0.0f);
    EXPECT_EQ(Local->GetAllStat("stat_speed"), 0.0f);
    EXPECT_TRUE(Local->LockedShopItems.empty());
    EXPECT_FALSE(RunData::IsEndLessRun);
    EXPECT_EQ(RunData::ShareReviveCount, 0);
    EXPECT_FALSE(RunData::ResumedFromState);
    EXPECT_EQ(RunData::RebirthADCount, 0);

    // An AI participant's reset leaves the run-wide values of the local participant alone.
    RunData::IsEndLessRun = true;
    RunData::RebirthADCount = 4;
    RunData* ai = AddParticipant(10001, "bot");
    ai->Reset(false);
    EXPECT_TRUE(RunData::IsEndLessRun);
    EXPECT_EQ(RunData::RebirthADCount, 4);

    RunData::ResetRunStatics();
    EXPECT_EQ(RunData::NumberofWaves, 20);
    EXPECT_FALSE(RunData::IsEndLessRun);
}

TEST_F(RunFixture, StateChangesAndTheirEvents) {
    EventRecorder events;
    Local->AddState("stat_armor", 0);
    Local->RemoveState("stat_armor", 0);
    Local->AddState(EffectKey::stat_armor, 3);
    Local->RemoveState("stat_armor", 5);
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_armor), -2);
    EXPECT_EQ(events.Take(), (Lines{"stat(stat_armor,0)", "stat(stat_armor,3)", "stat(stat_armor,5)"}));

    // A key nobody wrote is created by AddState, after the missing-key line.
    zv::Log::Capture log;
    Local->AddState("stat_fresh", 2);
    EXPECT_TRUE(log.Contains("stat_fresh:不存在"));
    EXPECT_EQ(Local->Effects.GetInt("stat_fresh"), 2);

    // Bonus gold never goes below 0; the HUD hears of the local participant only.
    std::vector<int> hud;
    RunHooks::Instance().UpdateNoPickCoins = [&](int v) { hud.push_back(v); };
    Local->SetBonusGold(-3);
    Local->AddBonusGold(4);
    Local->RemoveBonusGold(10);
    AddParticipant(10001, "bot")->AddBonusGold(6);
    EXPECT_EQ(Local->BonusGold, 0);
    EXPECT_EQ(hud, (std::vector<int>{0, 4, 0}));
}

// An integer written under a key holding a list, the pair or the burning record
// would break every reader of that key; the write is refused.
TEST_F(RunFixture, IntegerUnderAListPairOrBurningKeyIsRefused) {
    for (const char* key : {"stat_links", "remove_speed", "burn_chance", "starting_item"}) {
        zv::Log::Capture log;
        EXPECT_FALSE(Local->UpdateEffectValue(key, 5)) << key;
        EXPECT_TRUE(log.Contains(key)) << key;
        EXPECT_TRUE(log.Contains("refused")) << key;
    }
    EXPECT_NE(Local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links), nullptr);
    EXPECT_EQ(*Local->Effects.GetPair(EffectKey::remove_speed), IntPair(0, 0));
    EXPECT_NE(Local->Effects.GetBurning(EffectKey::burn_chance), nullptr);
    EXPECT_EQ(Local->Effects.Count(), 133u);
    EXPECT_TRUE(Local->UpdateEffectValue(EffectKey::remove_speed, IntPair(5, 20)));
    EXPECT_EQ(*Local->Effects.GetPair(EffectKey::remove_speed), IntPair(5, 20));
}

// Under the health shop a purchase checks and pays the same amount of maximum health
// as read with its gain, and never leaves less than 1 of it.
TEST_F(RunFixture, HealthShopChecksAndTakesTheSameAmount) {
    struct Case {
        int maxHp;
        int gain;
        int price;
        int currency;  // what the shop checks the price against
        float hpAfter; // maximum health as read after paying the price
    };
    const Case cases[] = {
        {20, 0, 5, 19, 15.0f},    // 19 can be spent: 1 always stays
        {20, 0, 19, 19, 1.0f},    // the whole currency leaves exactly 1
        {20, 100, 10, 39, 30.0f}, // read 40; paying 10 of it takes 5 stored points
        {20, 100, 39, 39, 2.0f},  // 19.5 stored rounds to 20 and is held back to keep 1
        {10, -50, 4, 4, 1.0f},    // read 5; 4 of it is 8 stored points
        {3, -100, 1, 0, 0.0f},    // a gain of -100 reads 0: nothing to spend, nothing taken
    };
    for (const Case& c : cases) {
        Local->Reset(false);
        Local->UpdateEffectValue("hp_shop", 1);
        Local->UpdateEffectValue("stat_max_hp", c.maxHp);
        Local->UpdateEffectValue("gain_stat_max_hp", c.gain);
        SCOPED_TRACE(testing::Message()
                     << "max hp " << c.maxHp << " gain " << c.gain << " price " << c.price);
        EXPECT_EQ(Local->GetCurrency(), c.currency);
        Local->RemoveCurrency(c.price);
        EXPECT_EQ(Local->GetStat("stat_max_hp"), c.hpAfter);
        EXPECT_EQ(Local->Gold, 30);
    }

    // Without the health shop the currency is gold, floored at 0.
    Local->Reset(false);
    EXPECT_EQ(Local->GetCurrency(), 30);
    Local->RemoveCurrency(50);
    EXPECT_EQ(Local->Gold, 0);
}

TEST_F(RunFixture, ConversionWalksTheListBackwardsAndStopsAtAnEntryWithoutSteps) {
    EventRecorder events;
    Local->UpdateEffectValue("stat_luck", 10);
    ConvertStatEffect luckToArmor = Conversion("stat_luck", 5, 100.0f, "stat_armor", 2);
    ConvertStatEffect speedToHp = Conversion("stat_speed", 5, 100.0f, "stat_max_hp", 1); // speed 0: no step
    std::vector<ConvertStatEffect*> list{&luckToArmor, &speedToHp};
    RunExtensions::ConvertStats(*Local, &list, true);
    EXPECT_EQ(Local->GetAllStat("stat_armor"), 0.0f);
    EXPECT_EQ(Local->GetAllStat("stat_luck"), 10.0f);

    // Half-wave conversion goes into the temporary layer; the target's gain divides what is
    // stored, and the event carries the amount before the division.
    std::swap(list[0], list[1]);
    Local->UpdateEffectValue("gain_stat_armor", 100);
    RunExtensions::ConvertStats(*Local, &list, false);
    EXPECT_EQ(Local->mTempStats.Stored(EffectKey::stat_luck), -10);
    EXPECT_EQ(Local->mTempStats.Stored(EffectKey::stat_armor), 2);
    EXPECT_EQ(Local->GetAllStat("stat_armor"), 4.0f);
    EXPECT_EQ(Local->GetAllStat("stat_luck"), 0.0f);
    EXPECT_EQ(events.Take(), (Lines{"temp(stat_luck,10)", "temp(stat_armor,2)", "stat(stat_armor,4)"}));
}

TEST_F(RunFixture, LinkedLayerRecomputesFromItsSources) {
    GainStatForEveryStatEffect fromLuck = Link("stat_armor", 3, "stat_luck", 4);
    GainStatForEveryStatEffect fromArmor = Link("stat_dodge", 1, "stat_armor", 1);
    GainStatForEveryStatEffect fromMonsters = Link("stat_speed", 1, "living_enemy", 1);
    auto* links = Local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links);
    links->assign({&fromLuck, &fromArmor, &fromMonsters});
    Local->UpdateEffectValue("stat_luck", 6);
    Local->mTempStats.AddStat("stat_luck", 4);
    Local->mLinkedStats.Reset();
    EXPECT_EQ(Local->GetAllStat("stat_armor"), 7.0f); // trunc(10 / 4 x 3), not 2 x 3
    EXPECT_EQ(Local->GetAllStat("stat_dodge"), 0.0f); // linked armor never feeds another link
    EXPECT_EQ(Local->GetAllStat("stat_speed"), 0.0f); // no spawner outside the game scene
    EXPECT_FALSE(Local->mLinkedStats.UpdateOnGoldChance);

    RunHooks::Instance().LivingEnemyCount = [] { return 12; };
    Local->mLinkedStats.Reset();
    Local->mLinkedStats.Reset(); // never accumulates
    EXPECT_EQ(Local->GetAllStat("stat_speed"), 12.0f);
    EXPECT_EQ(Local->GetAllStat("stat_armor"), 7.0f);
}

TEST_F(RunFixture, ResetCacheZeroesOnlyTheCappedCounters) {
    StatEffect plain;
    StatWithMaxEffect capped;
    capped.SetCurValue(*Local, 4);
    capped.MaxValue = 5;
    Local->Effects.GetList<StatEffect>(EffectKey::consumable_stats_while_max)->assign({&plain, &capped});
    Local->ResetCache();
    EXPECT_EQ(capped.CurValue(*Local), 0);
    EXPECT_EQ(capped.MaxValue, 5);
}

TEST_F(RunFixture, LayersRefuseKeysTheyWereNotMadeWith) {
    zv::Log::Capture log;
    EXPECT_FALSE(Local->mTempStats.AddStat("weapon_slot", 1));
    EXPECT_FALSE(Local->mLinkedStats.AddStat(EffectKey::xp_gain, 1));
    EXPECT_TRUE(Local->mTempStats.AddStat("xp_gain", 1));
    EXPECT_EQ(Local->mTempStats.GetStat("weapon_slot"), 0);
    EXPECT_EQ(log.Count("no temporary layer"), 1u);
    EXPECT_EQ(log.Count("no linked layer"), 1u);
}

// The level curve ends where its need still fits in an int: no level overflows it, and no gain,
// however large or broken, keeps AddXP from ending.
TEST_F(RunFixture, ExperienceEndsAtTheLastLevelWhateverIsAdded) {
    EXPECT_EQ(Local->GetXPNeeded(1), 16);
    EXPECT_EQ(Local->GetXPNeeded(7), 100);
    const int last = Local->GetXPNeeded(RunData::MAX_LEVEL + 1);
    EXPECT_GT(last, 2'000'000'000);
    for (const int level : {RunData::MAX_LEVEL + 2, 46'338, std::numeric_limits<int>::max()})
        EXPECT_EQ(Local->GetXPNeeded(level), last) << level;

    struct Case {
        const char* Name;
        float Xp;
        int Gain;
        int MinLevel, MaxLevel;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        // A broken value starts again from nothing.
        {"not a number", std::nanf(""), 16, 1, 1},
        {"infinite", inf, 10, RunData::MAX_LEVEL, RunData::MAX_LEVEL},
        {"largest float", std::numeric_limits<float>::max(), 1, RunData::MAX_LEVEL, RunData::MAX_LEVEL},
        {"largest gain", 0.0f, std::numeric_limits<int>::max(), 1000, RunData::MAX_LEVEL - 1},
    };
    for (const Case& c : cases) {
        Local->Reset(false);
        Local->CurrentXp = c.Xp;
        Local->AddXP(c.Gain);
        EXPECT_GE(Local->CurrentLevel, c.MinLevel) << c.Name;
        EXPECT_LE(Local->CurrentLevel, c.MaxLevel) << c.Name;
        EXPECT_TRUE(std::isfinite(Local->CurrentXp)) << c.Name;
        EXPECT_LE(Local->CurrentXp, static_cast<float>(Local->nextlevelxp)) << c.Name;
        EXPECT_EQ(Local->nextlevelxp, Local->GetXPNeeded(Local->CurrentLevel + 1)) << c.Name;
    }
}

// Counters that grow for the whole run, and values read from stored files, stop at the ends
// of int: gold, bonus gold, effect entries and the profile's boosts.
TEST_F(RunFixture, CountersSaturateInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Local->Gold = kMax - 5;
    Local->AddGold(100);
    EXPECT_EQ(Local->Gold, kMax);
    Local->RemoveGold(std::numeric_limits<int>::min());
    EXPECT_EQ(Local->Gold, kMax);
    Local->RemoveGold(kMax);
    EXPECT_EQ(Local->Gold, 0);
    Local->BonusGold = kMax;
    Local->AddBonusGold(kMax);
    EXPECT_EQ(Local->BonusGold, kMax);

    Local->Effects.SetInt(EffectKey::stat_harvesting, kMax - 1);
    Local->AddState(EffectKey::stat_harvesting, 50);
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_harvesting), kMax);
    Local->Effects.SetInt(EffectKey::stat_armor, std::numeric_limits<int>::min() + 1);
    Local->RemoveState("stat_armor", 50);
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_armor), std::numeric_limits<int>::min());
}

// An empty level-up slot or item is nothing to own: it is refused with a line, and what is
// owned stays a list of cards.
TEST_F(RunFixture, EmptyCardsAreNotOwned) {
    zv::Log::Capture log;
    Local->AddLevelUpItem(nullptr);
    Local->AddItem(nullptr);
    EXPECT_TRUE(Local->LevelUpItems.empty());
    EXPECT_TRUE(Local->Items.empty());
    EXPECT_TRUE(log.Contains("level-up choice without a card"));
    const GameSave& save = Local->GetState({}, {}, 0, 0, 0, 0, 0);
    EXPECT_TRUE(save.LevelUpItems.empty());
}
