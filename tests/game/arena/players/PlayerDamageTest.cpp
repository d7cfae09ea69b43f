// The local player's damage intake: invulnerability, healing boxes, dodges, the Live circle
// and what a hit sets off.
#include <cmath>

#include "game/arena/HurtBox.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "tests/game/arena/players/PlayerRig.h"

namespace {

class PlayerDamage : public PlayerRig {};

using R = Unit::DamageResult;

TEST_F(PlayerDamage, InvulnerabilityLastsWithTheShareOfHealthAHitRemoves) {
    FirstPlayerController* p = MakePlayer(100);
    struct Case {
        int removed;
        float seconds;
    };
    for (const Case& c : {Case{0, 0.2f}, Case{5, 0.2f}, Case{10, 0.268f}, Case{30, 0.4f}, Case{100, 0.4f}})
        EXPECT_NEAR(p->GetIframes(c.removed), c.seconds, 1e-3f) << c.removed;
    // Deep in an endless run both bounds shrink by the endless factor.
    RunData::GameWave = 40;
    const float f = Local->GetEndLessFactor(-1);
    ASSERT_GT(f, 1.0f);
    EXPECT_NEAR(p->GetIframes(30), 0.4f / f, 1e-4f);
    EXPECT_NEAR(p->GetIframes(0), 0.2f / f, 1e-4f);
}

TEST_F(PlayerDamage, ADodgedHitStillGivesTheShortestInvulnerability) {
    ScriptedDraws draws;
    Local->Effects.SetInt(EffectKey::stat_dodge, 50);
    FirstPlayerController* p = MakePlayer(100);
    draws.Values = {0.0f};
    EXPECT_EQ(p->TakeDamage(10, nullptr, true, true, nullptr, 1, false), (R{0, 0, 1}));
    EXPECT_TRUE(p->IsInvincible());
    EXPECT_TRUE(p->m_HurtBox->ColliderIsDisable());
    // Burn ticks and hits are refused while it lasts; the circle's damage is not.
    EXPECT_EQ(p->TakeDamage(10, nullptr, false, false, nullptr, 1, false), (R{0, 0, 0}));
    EXPECT_EQ(p->TakeDamage(3, nullptr, false, false, nullptr, 1, true)[1], 3);
    Frames(10);
    EXPECT_TRUE(p->IsInvincible());
    Frames(4);
    EXPECT_FALSE(p->IsInvincible());
    EXPECT_FALSE(p->m_HurtBox->ColliderIsDisable());
}

TEST_F(PlayerDamage, AHealingBoxHealsAndStartsNoInvulnerability) {
    FirstPlayerController* p = MakePlayer(100);
    p->CurrentStats.health = 90;
    HitBox* box = MakeHitBox({500, 500});
    box->is_healing = true;
    EXPECT_EQ(p->TakeDamage(5, box, true, true, nullptr, 1, false), (R{0, 0, 0}));
    EXPECT_EQ(p->CurrentStats.health, 95);
    EXPECT_FALSE(p->IsInvincible());
}

TEST_F(PlayerDamage, ADodgeStrikesBackAtTheAttackerAndMayHeal) {
    ScriptedDraws draws;
    Local->Effects.SetInt(EffectKey::stat_dodge, 50);
    // No roll of the counter ever wins; the attacker's armor floor still makes it a point.
    ListEntry<ChanceStatDamageEffect>(EffectKey::dmg_on_dodge, "stat_armor", 100)->Chance = 0;
    ListEntry<ChanceStatDamageEffect>(EffectKey::heal_on_dodge, "stat_armor", 4)->Chance = 100;
    FirstPlayerController* p = MakePlayer(100);
    p->CurrentStats.health = 50;
    Unit* attacker = Spawn(DUMMY, {600, 0});
    attacker->InitCurrentStats();
    const int attackerHealth = attacker->CurrentStats.health;
    HitBox* box = MakeHitBox({600, 600});
    box->From = attacker;
    draws.Values = {0.0f};
    EXPECT_EQ(p->TakeDamage(10, box, true, true, nullptr, 1, false)[2], 1);
    EXPECT_EQ(attacker->CurrentStats.health, attackerHealth - 1);
    EXPECT_EQ(p->CurrentStats.health, 54);

    // A shot whose shooter is gone is answered by nobody.
    p->StartInvincibilityTimer(0);
    Frames(1);
    attacker->Die(nullptr, {}, false);
    draws.Values = {0.0f};
    EXPECT_EQ(p->TakeDamage(10, box, true, true, nullptr, 1, false)[2], 1);
    EXPECT_EQ(attacker->CurrentStats.health, attackerHealth - 1);
}

TEST_F(PlayerDamage, AHitThatHurtsExplodesAddsItsBonusesAndDrawsInWaitingFood) {
    auto* boom = ListEntry<ItemExplodingEffect>(EffectKey::explode_on_hit, "", 0);
    boom->WeaponStats = std::make_unique<WeaponStats>();
    boom->WeaponStats->damage = 7;
    ListEntry<StatEffect>(EffectKey::temp_stats_on_hit, "stat_armor", 2);
    std::vector<std::pair<Unit*, bool>> explosions;
    WeaponService::Arena().Explode = [&](Unit* from, const ExplodingEffect& e, zv::Vec2, int damage, float,
                                         float, float, const BurningData*, bool healing,
                                         std::span<Unit* const> ignored) {
        EXPECT_EQ(&e, boom);
        EXPECT_GT(damage, 0);
        EXPECT_TRUE(ignored.empty());
        explosions.emplace_back(from, healing);
    };
    FirstPlayerController* p = MakePlayer(100);
    ASSERT_NE(p->ExplodeOnHitStats(), nullptr);

    // Food in the attract circle at full health waits; gold comes at once.
    TestLoot* food = MakeLoot({100, 0}, PickupType::Food);
    TestLoot* gold = MakeLoot({0, 100}, PickupType::Gold);
    Frames(2);
    EXPECT_EQ(food->AttractedBy, nullptr);
    EXPECT_EQ(gold->AttractedBy, p->CachedTransform);
    ASSERT_EQ(p->ConsumablesInRange().size(), 1u);

    // A hit that removes nothing (a protected one) sets nothing off.
    p->HitProtection = 1;
    EXPECT_EQ(p->TakeDamage(10, nullptr, false, true, nullptr, 1, false)[1], 0);
    EXPECT_TRUE(explosions.empty());
    EXPECT_EQ(food->AttractedBy, nullptr);

    EXPECT_GT(p->TakeDamage(10, nullptr, false, true, nullptr, 1, false)[1], 0);
    EXPECT_EQ(explosions, (std::vector<std::pair<Unit*, bool>>{{p, false}}));
    EXPECT_EQ(Local->mTempStats.GetStat(EffectKey::stat_armor), 2);
    EXPECT_EQ(food->AttractedBy, p->CachedTransform);

    // Loot touching the small area is collected.
    TestLoot* close = MakeLoot({5, 0}, PickupType::Diamond);
    Frames(2);
    EXPECT_EQ(close->PickedUp, 1);
}

TEST_F(PlayerDamage, OutsideTheSafeCircleHealthGoesOnlyWhileAWaveIsFought) {
    struct Case {
        MatchState state;
        int wave;
        int lostAfterTwoSeconds;
    };
    for (const Case& c : {Case{MatchState::Playing, 0, 2}, Case{MatchState::Playing, 2, 6},
                          Case{MatchState::Wait, 0, 0}, Case{MatchState::Shoping, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        RunData::GameWave = c.wave;
        FirstPlayerController* p = MakePlayer(100);
        Play(c.state);
        p->StartInvincibilityTimer(10); // it does not protect from the circle
        p->SetIsInMoveArea(false);
        Frames(58);
        EXPECT_EQ(p->CurrentStats.health, 100);
        Frames(64);
        EXPECT_EQ(p->CurrentStats.health, 100 - c.lostAfterTwoSeconds);
        // Back inside, the count stops; leaving again starts a fresh second.
        p->SetIsInMoveArea(true);
        Frames(90);
        EXPECT_EQ(p->CurrentStats.health, 100 - c.lostAfterTwoSeconds);
        DestroyPlayer(p);
    }
}

TEST_F(PlayerDamage, ArmorScalesWhatAHitRemoves) {
    Local->Effects.SetInt(EffectKey::stat_armor, 15);
    FirstPlayerController* p = MakePlayer(100);
    // 15 armor keeps 10 / (15 / 1.5 + 10) = half of a hit, rounded half to even.
    EXPECT_EQ(p->TakeDamage(9, nullptr, false, true, nullptr, 1, false)[1], 4);
    EXPECT_EQ(p->TakeDamage(1, nullptr, false, true, nullptr, 1, false)[1], 1);
    EXPECT_EQ(p->TakeDamage(9, nullptr, false, false, nullptr, 1, false)[1], 9);
}

} // namespace
