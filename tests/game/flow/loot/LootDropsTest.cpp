// What a kill leaves on the ground: the coin chance and count, the cap, consumables and
// diamonds, and the fruit of a garden.
#include <cmath>

#include "engine/core/Transform.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "tests/game/flow/loot/LootRig.h"

namespace {

// Kills dummy monsters under set run values and scripted random draws, then counts what WaveLoot
// has lying on the ground. The rig's DUMMY stats decide what a monster may drop, the local
// player's effects and RunData::GameWave shift the chances, and ScriptedDraws fixes the rolls so
// that each row has one outcome. Stats, effects and lying loot outlast a single kill, so the
// tables set their inputs anew and clear the loot before every row.
class LootDrops : public LootRig {};

} // namespace

TEST_F(LootDrops, CoinChanceAndCountFollowTheRunTheWaveAndTheMode) {
    using Mode_ = ServerGameConfig::GameMode;
    struct Case {
        const char* name;
        int wave;
        int goldDrops, enemyGoldDrops, neutralGoldDrops, diffGoldDrops;
        bool horde;
        Mode_ mode;
        EntityType type;
        bool aiKiller;
        float draw;   // the coin roll, as a fraction of [0, 1]
        float chance; // the chance before the horde halving (enemies only)
        int coins;    // coins lying after the kill
    };
    // The dummy drops 2 coins. The enemy bonus adds to the chance as a fraction and to the coin
    // factor as a rounded whole: 150 gives a chance of 1 + 1.5 = 2.5 and 2 * (1 + 2) = 6 coins.
    // Halves round to even, so 250 also adds 2. At wave 4 the chance is multiplied by 0.94: 0.2
    // becomes 0.188 and is lifted to 0.25. Live triples before that floor applies, 0.188 * 3 =
    // 0.564; the other order would give 0.75.
    const Case cases[] = {
        {"+1 % adds to the chance only", 0, 100, 1, 0, 0, false, Mode_::Single, EntityType::ENEMY, false, 1,
         1.01f, 2},
        {"100 doubles the coins", 0, 100, 100, 0, 0, false, Mode_::Single, EntityType::ENEMY, false, 1, 2.0f,
         4},
        {"150 rounds to 2", 0, 100, 150, 0, 0, false, Mode_::Single, EntityType::ENEMY, false, 1, 2.5f, 6},
        {"250 rounds to even 2", 0, 100, 250, 0, 0, false, Mode_::Single, EntityType::ENEMY, false, 1, 3.5f,
         6},
        {"wave 3: no decay", 3, 100, 0, 0, -20, false, Mode_::Single, EntityType::ENEMY, false, 0.79f, 0.8f,
         2},
        {"wave 3: a roll above misses", 3, 100, 0, 0, -20, false, Mode_::Single, EntityType::ENEMY, false,
         0.81f, 0.8f, 0},
        {"wave 4 decays", 4, 100, 0, 0, 0, false, Mode_::Single, EntityType::ENEMY, false, 0.93f, 0.94f, 2},
        {"the decay stops at 0.25", 4, 20, 0, 0, 0, false, Mode_::Single, EntityType::ENEMY, false, 0.24f,
         0.25f, 2},
        {"past the last wave it decays faster", 21, 100, 0, 0, 0, false, Mode_::Single, EntityType::ENEMY,
         false, 0.47f, 0.475f, 2},
        {"a horde halves the roll", 4, 100, 0, 0, 0, true, Mode_::Single, EntityType::ENEMY, false, 0.48f,
         0.94f, 0},
        {"a horde roll below half", 4, 100, 0, 0, 0, true, Mode_::Single, EntityType::ENEMY, false, 0.46f,
         0.94f, 2},
        {"a neutral always drops", 10, 0, 0, 100, 0, false, Mode_::Single, EntityType::NEUTRAL, false, 1, -1,
         4},
        {"Live: three times the coins", 0, 100, 0, 0, 0, false, Mode_::Live, EntityType::ENEMY, false, 1,
         3.0f, 6},
        {"Live: three times the chance", 4, 20, 0, 0, 0, false, Mode_::Live, EntityType::ENEMY, false, 0.55f,
         0.564f, 6},
        {"Live: an AI player's kill drops nothing", 0, 100, 0, 0, 0, false, Mode_::Live, EntityType::ENEMY,
         true, 0, 3.0f, 0},
        {"Cooperation: an AI teammate's kill drops", 0, 100, 0, 0, 0, false, Mode_::Cooperation,
         EntityType::ENEMY, true, 0, 1.0f, 2},
    };
    FirstPlayerController* me = MakePlayer();
    PlayerController* ai = MakeAIPlayer({600, 600});
    Unit* monster = Monster({-500, -500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loot.ClearCache();
        RunData::GameWave = c.wave;
        // The effects stay on the player between rows, so each of the four is written every time,
        // zeros included.
        Local->Effects.SetInt(EffectKey::gold_drops, c.goldDrops);
        Local->Effects.SetInt(EffectKey::enemy_gold_drops, c.enemyGoldDrops);
        Local->Effects.SetInt(EffectKey::neutral_gold_drops, c.neutralGoldDrops);
        Local->Effects.SetInt(EffectKey::diff_gold_drops, c.diffGoldDrops);
        Loot.IsHordeWave = c.horde;
        Mode(c.mode);
        // A negative chance marks a row without a chance to compare: the neutral drops whatever
        // the run's values are.
        if (c.chance >= 0) {
            EXPECT_NEAR(WaveLoot::GoldDropChance(c.type), c.chance, 1e-4f);
        }

        ScriptedDraws draws;
        // For a horde the roll is held against half the chance: 0.94 / 2 = 0.47, so 0.46 drops and
        // 0.48 does not.
        draws.Values = {c.draw};
        // The cast gives both branches of the conditional one common type, Unit*.
        Loot.SpawnLoot(monster, c.type, c.aiKiller ? static_cast<Unit*>(ai) : me);
        EXPECT_EQ(Loot.Golds().size(), static_cast<std::size_t>(c.coins));
    }
}

TEST_F(LootDrops, PastFiftyCoinsAKillGrowsALyingCoinInstead) {
    MakePlayer();
    Unit* monster = Monster({-500, -500});
    UnitStats& stats = StatsOf(DUMMY);
    stats.CoinsDropped = 51;
    // A neutral drops without a roll, so all 51 coins are certain and no draws need scripting.
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    ASSERT_EQ(Loot.Golds().size(), 51u);

    stats.CoinsDropped = 2;
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    ASSERT_EQ(Loot.Golds().size(), 51u);
    int total = 0, grown = 0;
    for (const auto& coin : Loot.Golds()) {
        total += coin->Value;
        // Every other coin is worth 1, so the value 3 singles out the one that took the second
        // kill's 2 coins: 50 * 1 + 3 = 53.
        if (coin->Value == 3) {
            ++grown;
            EXPECT_NEAR(coin->CachedTransform().LocalScale().x, 1.1f, 1e-5f);
        }
    }
    EXPECT_EQ(total, 53);
    EXPECT_EQ(grown, 1);
    // No new pickup was made for the second kill.
    EXPECT_EQ(Loot.MadeCount(), 51u);

    // At exactly fifty coins a kill still makes its coins: one kill may pass the cap.
    Loot.ClearCache();
    // The cap is tested once per kill, before its coins are made: 50 is not past it, so all 3 are
    // added and 53 lie there.
    stats.CoinsDropped = 50;
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    stats.CoinsDropped = 3;
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    EXPECT_EQ(Loot.Golds().size(), 53u);
}

TEST_F(LootDrops, ConsumablesDiamondsAndBoxesFollowTheirRolls) {
    MakePlayer();
    UnitStats& stats = StatsOf(DUMMY);
    stats.CoinsDropped = 0;
    stats.can_drop_consumables = true;
    Unit* monster = Monster({-500, -500});
    auto kinds = [this] {
        std::vector<PickupType> out;
        for (const auto& p : Loot.Consumables())
            out.push_back(p->PickupType);
        return out;
    };

    // Wave 19 still drops diamonds, wave 20 no longer; the consumable roll is independent.
    struct Case {
        int wave;
        float baseChance, itemChance;
        bool always;
        // diamond roll (then its push-out's two), consumable roll, box roll
        std::vector<float> draws;
        std::vector<PickupType> dropped;
    };
    // A roll below its chance succeeds. In the fourth row 0.6 misses the diamond, 0.4 passes the
    // 0.5 for a consumable, and 0.4 passes the 0.5 that turns it into a box. From wave 20 no
    // diamond roll is taken, so that row holds two draws only. With always set, even 0.99 against
    // a chance of 0 yields a consumable, and the last roll still picks box or food.
    const Case cases[] = {
        {19, 1, 0, false, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {PickupType::Diamond, PickupType::Food}},
        {20, 1, 0, false, {0.5f, 0.5f}, {PickupType::Food}},
        {0, 0.5f, 1, false, {0.6f, 0.6f}, {}},
        {0, 0.5f, 0.5f, false, {0.6f, 0.4f, 0.4f}, {PickupType::Box}},
        {0, 0, 1, true, {0.1f, 0.99f, 0.99f}, {PickupType::Box}},
        {0, 0, 0.5f, true, {0.1f, 0.99f, 0.6f}, {PickupType::Food}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        Loot.ClearCache();
        RunData::GameWave = c.wave;
        stats.BaseDropChance = c.baseChance;
        stats.ItemDropChance = c.itemChance;
        stats.always_drop_consumables = c.always;
        ScriptedDraws draws;
        draws.Values.assign(c.draws.begin(), c.draws.end());
        Loot.SpawnConsumables(monster);
        EXPECT_EQ(kinds(), c.dropped);
        // Boxes alone are marked for handling at the end of the wave; food and diamonds are not.
        for (const auto& p : Loot.Consumables())
            EXPECT_EQ(p->ToBeProcessedAtEndOfWave, p->PickupType == PickupType::Box);
    }
}

TEST_F(LootDrops, ABossBoxIsLegendaryAndAGardenAlwaysDropsFruit) {
    MakePlayer();
    // The monster kinds must be registered before the template that uses them is loaded and
    // spawned.
    MonsterKinds::RegisterAll();
    LoadTemplate("Prefabs/Bosses/Predator");
    Unit* boss = Spawn("Prefabs/Bosses/Predator", {-500, 0});
    ASSERT_NE(boss, nullptr);
    boss->Stats->can_drop_consumables = true;
    // The flag makes the drop certain and an item chance of 1 makes it a box, so the boss alone
    // accounts for it being legendary.
    boss->Stats->always_drop_consumables = true;
    boss->Stats->ItemDropChance = 1;
    boss->Stats->BaseDropChance = 0;
    // Past wave 19 no diamond can drop, which leaves exactly one consumable to look at.
    RunData::GameWave = 25;
    Loot.SpawnConsumables(boss);
    ASSERT_EQ(Loot.Consumables().size(), 1u);
    EXPECT_EQ(Loot.Consumables()[0]->PickupType, PickupType::LegendaryBox);

    // The fruit needs a position only: no monster, stats or rolls are involved.
    Loot.OnStructureWantedToSpawnFruit({300, 40});
    ASSERT_EQ(Loot.Consumables().size(), 2u);
    PickupLoot* fruit = Loot.Consumables()[1].Get();
    EXPECT_EQ(fruit->PickupType, PickupType::Food);
    const zv::Vec3 d = fruit->PushBackDestination - zv::Vec3{300, 40, 0};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    EXPECT_LT(dist, 150.0f);
}
