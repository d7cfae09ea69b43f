// A pickup's flight (push-out, settling, attraction, a point) and what taking it credits,
// and to whom.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/rules/effects/StatWithMaxEffect.h"
#include "tests/game/flow/loot/LootRig.h"

namespace {

// Follows single pickups from drop to credit. A pickup is pushed out with its collider off,
// settles, then waits or flies to a player or a point, and is finally taken, credited and returned
// to its pool. The tests steer it by overwriting PushBackDestination or the attraction, or skip
// the flight by calling Pickup or PickedUpBy directly. Credits are read from the local player's
// Gold, BonusGold and CurrentXp, from the recorded heals and from the diamond count; the player
// starts with 30 gold.
class Pickups : public LootRig {
protected:
    // Distance in the plane: z is left out.
    static float Dist(zv::Vec3 a, zv::Vec3 b) {
        const zv::Vec3 d = a - b;
        return std::sqrt(d.x * d.x + d.y * d.y);
    }
    static bool ColliderOn(PickupLoot* p) { return p->Collider2D->Enabled(); }
    // A bare pickup of the template, dropped at a point.
    PickupLoot* Bare(PickupType type, zv::Vec2 at) {
        // Made straight from the template, so it is in none of the loot's lists. Type and places
        // are set before InitData, and the destination equals the position, so there is nowhere to
        // be pushed to.
        zv::GameObject* obj = zv::Prefabs::Instantiate(Loot.PickTemplate);
        auto* p = obj->GetComponent<PickupLoot>();
        p->PickupType = type;
        obj->GetTransform().SetPosition({at, 0});
        p->PushBackDestination = {at, 0};
        p->InitData();
        return p;
    }
};

} // namespace

TEST_F(Pickups, AnInstantCoinIsPushedOutAndSettlesBeforeItFlies) {
    FirstPlayerController* me = MakePlayer();
    Local->Effects.SetInt(EffectKey::instant_gold_attracting, 100);
    StatsOf(DUMMY).CoinsDropped = 1;
    Unit* monster = Monster({600, 0});
    Loot.SpawnLoot(monster, EntityType::ENEMY, me);
    ASSERT_EQ(Loot.Golds().size(), 1u);
    PickupLoot* coin = Loot.Golds()[0].Get();
    // The target is already set at the drop, yet the coin may not fly to it before it has been
    // pushed out and has settled.
    EXPECT_EQ(coin->AttractedBy(), &me->Owner().GetTransform());
    const zv::Vec3 from{600, 0, 0};
    EXPECT_LT(Dist(coin->PushBackDestination, from), 120.0f);

    // Pushed out toward its destination, untouchable.
    int pushFrames = 0;
    // The limit of 200 frames keeps a coin that never arrives from hanging the test; the assertion
    // after the loop then fails.
    while (coin->PushBack && pushFrames < 200) {
        EXPECT_FALSE(ColliderOn(coin));
        Frames(1);
        ++pushFrames;
    }
    ASSERT_LT(pushFrames, 200);
    const zv::Vec3 settled = coin->CachedTransform().Position();
    // The push-out ends near the destination, not exactly on it, so the coin's real resting place
    // was stored for the comparisons below.
    EXPECT_LE(Dist(settled, coin->PushBackDestination), 20.5f);
    // Ten frames of settling in place, now touchable, before the flight.
    EXPECT_TRUE(ColliderOn(coin));
    // Nine frames leave the coin in place and the tenth moves it, with one growth step already
    // added to its speed. Three more frames make four steps.
    Frames(9);
    EXPECT_EQ(coin->CachedTransform().Position(), settled);
    Frames(1);
    EXPECT_NE(coin->CachedTransform().Position(), settled);
    EXPECT_FLOAT_EQ(coin->CurrentSpeed(), PickupLoot::START_SPEED + PickupLoot::SPEED_GROWTH);
    Frames(3);
    EXPECT_FLOAT_EQ(coin->CurrentSpeed(), PickupLoot::START_SPEED + 4 * PickupLoot::SPEED_GROWTH);

    ASSERT_TRUE(FramesUntil([&] { return Loot.Golds().empty(); }, 120));
    EXPECT_EQ(Local->Gold, 31);
    EXPECT_FLOAT_EQ(Local->CurrentXp, 1);
    EXPECT_EQ(Loot.GoldPoolSize(), 1u);
    // The pointer is still good here because a taken coin goes to the pool instead of being
    // destroyed; it waits there untouchable again.
    EXPECT_FALSE(ColliderOn(coin));
}

TEST_F(Pickups, ACoinSentToAPointBecomesBonusGoldWithoutExperience) {
    MakePlayer();
    Unit* monster = Monster({-600, 0});
    StatsOf(DUMMY).CoinsDropped = 1;
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    PickupLoot* coin = Loot.Golds()[0].Get();
    // The wave's end sends lying coins to the HUD: no area can touch them on the way.
    coin->SetConsumablesAttractedBy(nullptr);
    coin->AttractedPos = {-300, 300, 0};
    // The whole value is credited on arrival, so the 4 must show up as BonusGold while Gold stays
    // at 30.
    coin->Value = 4;
    ASSERT_TRUE(FramesUntil([&] { return Loot.Golds().empty(); }, 300));
    EXPECT_LT(Dist(coin->CachedTransform().Position(), coin->AttractedPos), 30.0f);
    EXPECT_EQ(Local->BonusGold, 4);
    EXPECT_EQ(Local->Gold, 30);
    EXPECT_FLOAT_EQ(Local->CurrentXp, 0);
}

TEST_F(Pickups, FoodWaitsForAFullHealthPlayerAndComesOnceHurt) {
    FirstPlayerController* me = MakePlayer(100);
    UnitStats& stats = StatsOf(DUMMY);
    stats.CoinsDropped = 0;
    stats.can_drop_consumables = true;
    // These three values make the drop exactly one food: the flag forces a consumable, a base
    // chance of 0 keeps diamonds out and an item chance of 0 keeps it from being a box.
    stats.always_drop_consumables = true;
    stats.BaseDropChance = 0;
    stats.ItemDropChance = 0;
    Unit* monster = Monster({0, 0});
    Loot.SpawnConsumables(monster);
    ASSERT_EQ(Loot.Consumables().size(), 1u);
    PickupLoot* food = Loot.Consumables()[0].Get();
    ASSERT_EQ(food->PickupType, PickupType::Food);
    // Inside the attract circle, out of reach of the pickup area.
    food->PushBackDestination = {100, 0, 0};

    // A second and a half is enough to land and settle, so the food had its chance to be attracted
    // and stayed, bobbing.
    Frames(90);
    EXPECT_EQ(food->AttractedBy(), nullptr);
    EXPECT_TRUE(food->IsBobbing());
    EXPECT_EQ(Loot.Consumables().size(), 1u);

    // The wound itself starts the attraction: no frame runs between this call and the checks that
    // follow.
    me->TakeDamage(10, nullptr, false, false, nullptr, 1, true);
    EXPECT_EQ(food->AttractedBy(), &me->Owner().GetTransform());
    EXPECT_FALSE(food->IsBobbing());
    ASSERT_TRUE(FramesUntil([&] { return Loot.Consumables().empty(); }, 120));
    EXPECT_EQ(LocalHeals, (std::vector<int>{3}));
    EXPECT_EQ(Loot.ConsumablePoolSize(), 1u);
}

TEST_F(Pickups, ADiamondFillsTheRewardBarByOneAndNothingElse) {
    MakePlayer();
    Unit* monster = Monster({0, 0});
    Loot.SpawnDiamond(monster, 1);
    ASSERT_EQ(Loot.Consumables().size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return Loot.Consumables().empty(); }, 200));
    EXPECT_EQ(Diamonds, 1);
    EXPECT_TRUE(LocalHeals.empty());
    EXPECT_EQ(Local->Gold, 30);
    EXPECT_FLOAT_EQ(Local->CurrentXp, 0);
}

TEST_F(Pickups, ADoubleTouchCreditsOnceAndPoolsOnce) {
    FirstPlayerController* me = MakePlayer();
    PlayerController* ai = MakeAIPlayer({0, 0});
    Unit* monster = Monster({-600, 0});
    StatsOf(DUMMY).CoinsDropped = 1;
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    PickupLoot* coin = Loot.Golds()[0].Get();
    // Three claims on one coin without a frame between them: the player's, the AI's and the
    // arrival at a point. The first one wins. If the others counted, BonusGold would rise or the
    // pool would hold the coin twice and later hand it out for two drops.
    coin->PickedUpBy(me);
    coin->PickedUpBy(ai);
    coin->Pickup();
    EXPECT_EQ(Local->Gold, 31);
    EXPECT_EQ(Local->BonusGold, 0);
    EXPECT_EQ(Loot.GoldPoolSize(), 1u);

    // Reused for the next drop, it can be taken again.
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    // The same object comes back out of the pool, so its taken mark must have been reset or it
    // could never be credited again.
    ASSERT_EQ(Loot.Golds()[0].Get(), coin);
    EXPECT_EQ(Loot.GoldPoolSize(), 0u);
    EXPECT_FALSE(coin->IsTaken());
    coin->PickedUpBy(me);
    EXPECT_EQ(Local->Gold, 32);
}

TEST_F(Pickups, ACoinSettlingInsideBothAreasIsTheTakersGoldWhateverTheOrder) {
    MakePlayer();
    Unit* monster = Monster({0, 0});
    StatsOf(DUMMY).CoinsDropped = 1;
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    PickupLoot* coin = Loot.Golds()[0].Get();
    // It settles on the player: the attract and pickup areas both report it in one step.
    coin->PushBackDestination = {0, 0, 0};
    ASSERT_TRUE(FramesUntil([&] { return Loot.Golds().empty(); }, 60));
    // The coin must count as gold the player took, 30 + 1 with its experience, and not as bonus
    // gold, whichever area reports it first.
    EXPECT_EQ(Local->Gold, 31);
    EXPECT_FLOAT_EQ(Local->CurrentXp, 1);
    EXPECT_EQ(Local->BonusGold, 0);
}

TEST_F(Pickups, AnAITeammatesTouchCreditsTheAI) {
    MakePlayer();
    Mode(ServerGameConfig::GameMode::Cooperation);
    AIPlayerController* ai = MakeAIPlayer({500, 0});
    // The AI must be hurt, since food is not drawn to a player at full health. Five points leave
    // room for the heal of 3.
    ai->CurrentStats.health -= 5;
    const int hurt = ai->CurrentStats.health;
    ASSERT_LT(hurt, ai->MaxStats.health);
    UnitStats& stats = StatsOf(DUMMY);
    stats.CoinsDropped = 3;
    stats.can_drop_consumables = true;
    stats.always_drop_consumables = true;
    stats.BaseDropChance = 0;
    stats.ItemDropChance = 0;
    Unit* monster = Monster({500, 0});
    Loot.SpawnLoot(monster, EntityType::NEUTRAL, nullptr);
    ASSERT_EQ(Loot.Consumables().size(), 1u);
    ASSERT_EQ(Loot.Golds().size(), 3u);
    // Everything lands where the AI stands: its pickup area takes it.
    for (const auto& p : Loot.Consumables())
        p->PushBackDestination = {500, 0, 0};
    for (const auto& p : Loot.Golds())
        p->PushBackDestination = {500, 0, 0};
    // All four pickups vanish because the AI took them, so the checks below make sure that nothing
    // of it reached the local player.
    ASSERT_TRUE(FramesUntil([&] { return Loot.Consumables().empty() && Loot.Golds().empty(); }, 120));

    EXPECT_EQ(ai->CurrentStats.health, std::min(hurt + 3, ai->MaxStats.health));
    EXPECT_GT(ai->CurrentStats.health, hurt);
    EXPECT_TRUE(LocalHeals.empty());
    EXPECT_EQ(Local->Gold, 30);
    EXPECT_EQ(Local->BonusGold, 0);
    EXPECT_FLOAT_EQ(Local->CurrentXp, 0);
    EXPECT_EQ(Diamonds, 0);
}

TEST_F(Pickups, HealsOfFoodAndBoxesFollowTheRunAndTheMode) {
    MakePlayer();
    struct Case {
        PickupType type;
        int consumableHeal;
        bool live;
        std::vector<int> heals;
    };
    // Food and boxes heal 3 plus the consumable bonus, so a box with 2 heals 5, and -50 still
    // leaves the minimum of 1. A legendary box starts from 100, and Live multiplies the sum by
    // ten: (100 + 5) * 10 = 1050. Diamonds and gold heal nothing, whatever the bonus.
    const Case cases[] = {
        {PickupType::Food, 0, false, {3}},
        {PickupType::Box, 2, false, {5}},
        {PickupType::LegendaryBox, 0, false, {100}},
        {PickupType::Food, -50, false, {1}},
        {PickupType::LegendaryBox, 5, true, {1050}},
        {PickupType::Diamond, 5, false, {}},
        {PickupType::Gold, 5, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        LocalHeals.clear();
        Local->Effects.SetInt(EffectKey::consumable_heal, c.consumableHeal);
        Mode(c.live ? ServerGameConfig::GameMode::Live : ServerGameConfig::GameMode::Single);
        // Taken directly at a far corner, without frames, so no area can touch it first and only
        // the heal rule is at work.
        Bare(c.type, {-700, -700})->Pickup();
        EXPECT_EQ(LocalHeals, c.heals);
    }
}

TEST_F(Pickups, FoodAtFullHealthGrantsCappedStatsOnly) {
    FirstPlayerController* me = MakePlayer(100);
    auto* capped =
        ListEntry<StatEffect, StatWithMaxEffect>(EffectKey::consumable_stats_while_max, "stat_armor", 1);
    // The first entry may give 2 armor in all, while the luck entry has no limit to contrast with
    // it.
    capped->MaxValue = 2;
    ListEntry<StatEffect>(EffectKey::consumable_stats_while_max, "stat_luck", 1);
    const int armor = Local->Effects.GetInt(EffectKey::stat_armor);
    UnitStats& stats = StatsOf(DUMMY);
    stats.CoinsDropped = 0;
    stats.can_drop_consumables = true;
    stats.always_drop_consumables = true;
    stats.BaseDropChance = 0;
    stats.ItemDropChance = 0;
    Unit* monster = Monster({-600, 0});
    // Each meal takes the newest consumable at once, without a flight, so the player's health at
    // that moment decides whether the stats are granted.
    auto eat = [&] {
        Loot.SpawnConsumables(monster);
        Loot.Consumables().back()->Pickup();
    };
    // Three meals at full health: armor rises by 1, 1 and then 0 because of its limit, luck by 1
    // each time to 3.
    for (int i = 0; i < 3; ++i)
        eat();
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_armor), armor + 2);
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_luck), 3);

    // Once hurt, the player gets no stats from a further meal, so both values must stay where they
    // were.
    me->TakeDamage(10, nullptr, false, false, nullptr, 1, true);
    Local->ResetCache();
    eat();
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_armor), armor + 2);
    EXPECT_EQ(Local->Effects.GetInt(EffectKey::stat_luck), 3);
}
