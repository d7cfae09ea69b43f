// The weapon base and the ranged weapon: targets in range, aim, the attack rule, spread,
// knockback, cooldown jitter, kill counts and the listeners left on watched units.
#include <algorithm>
#include <cmath>

#include "game/arena/HitBox.h"
#include "game/rules/effects/GainStatEveryKilledEnemiesEffect.h"
#include "tests/game/arena/weapons/WeaponRig.h"

namespace {

// Checks when a weapon picks, watches and attacks a target, and what an attack leaves behind in
// cooldown, shots, knockback and kill counts. The tests fill the weapon cards first, then build
// the player, whose weapons come from those cards. From there they work in two ways: some let
// frames pass so that the weapon acts by itself, others call Shoot directly to see one attack
// without target or cooldown in the way. Where a test changes a card after the player is built, it
// calls InitWeaponStats again.
class Weapons : public WeaponRig {
protected:
    // The player at the origin with one ranged weapon; its only weapon sits at (0, -30).
    RangeWeapon* OneGun(int range = 400, int minRange = 0) {
        WeaponCard* card = OwnWeapon(AttackType::SHOOT, 5, 60, range);
        card->Stats->minRange = minRange;
        FirstPlayerController* p = MakePlayer();
        return p ? WeaponAt<RangeWeapon>(*p, 0) : nullptr;
    }
};

TEST_F(Weapons, AttacksOnlyATargetInsideTheRangeWindowButWatchesItUpToTheDetectionCircle) {
    RangeWeapon* gun = OneGun(400);
    ASSERT_NE(gun, nullptr);
    Unit* target = Target({0, 400});
    struct Case {
        int minRange;
        float distance;
        bool attacks;
    };
    // The weapon stands at (0, -30); the window is [minRange, maxRange + 50].
    for (const Case c : {Case{0, 450.0f, true}, Case{0, 450.5f, false}, Case{100, 100.0f, true},
                         Case{100, 99.5f, false}, Case{0, 590.0f, false}}) {
        SCOPED_TRACE(c.distance);
        gun->CurrentStats->minRange = c.minRange;
        target->GetTransform().SetPosition({0, -30 + c.distance, 0});
        // Past the last attack's recoil, whose aim keeps its old distance.
        gun->CurrentCooldown = 1000;
        Frames(20);
        // The count is taken while the high cooldown still blocks the weapon. With the cooldown at
        // 0, two frames are enough for one attack, and the cooldown that attack draws rules out a
        // second one.
        const int before = gun->NbShotsTaken();
        gun->CurrentCooldown = 0;
        Frames(2);
        EXPECT_EQ(gun->TargetsInRange().size(), 1u) << "inside maxRange + 200";
        EXPECT_EQ(gun->CurrentTarget(), target);
        EXPECT_NEAR(gun->DistanceCache(), c.distance, 1e-3f);
        EXPECT_EQ(gun->NbShotsTaken() - before, c.attacks ? 1 : 0);
    }
}

TEST_F(Weapons, OnATieTheTargetThatEnteredLaterIsChosenAndALeavingTargetIsDroppedAtOnce) {
    RangeWeapon* gun = OneGun(400);
    ASSERT_NE(gun, nullptr);
    // Both targets are exactly 300 from the weapon at (0, -30). Frames between them fix who
    // entered first, and the later one wins the tie.
    Unit* first = Target({300, -30});
    Frames(3);
    Unit* second = Target({-300, -30});
    Frames(3);
    ASSERT_EQ(gun->TargetsInRange().size(), 2u);
    EXPECT_EQ(gun->CurrentTarget(), second);
    EXPECT_NEAR(gun->DistanceCache(), 300.0f, 1e-3f);
    // A target straight to the left may read as 180 or -180 degrees, which are the same direction,
    // so the sign is dropped.
    EXPECT_NEAR(std::abs(gun->LocalAngle()), 180.0f, 1e-3f) << "it turns to the chosen target";

    const std::size_t listeners = second->m_UnitDeadList.Count();
    // At 1500 the unit is far outside the detection circle of 600. The weapon must drop it and
    // also take back the listener it had put on the unit's death list.
    second->GetTransform().SetPosition({-1500, -30, 0});
    Frames(2);
    EXPECT_EQ(gun->TargetsInRange().size(), 1u);
    EXPECT_EQ(gun->CurrentTarget(), first);
    EXPECT_EQ(second->m_UnitDeadList.Count(), listeners - 1) << "its death no longer reaches the weapon";
}

// The card's cooldown is 60. With six weapons the draws lie between 30 and 90, with one between 55
// and 65, which at both counts is 5 either way per weapon.
TEST_F(Weapons, CooldownDrawsWidenWithTheNumberOfWeapons) {
    for (int i = 0; i < 6; ++i)
        OwnWeapon(AttackType::SHOOT, 5, 60, 400);
    FirstPlayerController* p = MakePlayer();
    ASSERT_EQ(p->CurrentWeapons.size(), 6u);
    WeaponBase* w = p->CurrentWeapons[0];
    struct Case {
        std::size_t weapons;
        float lo, hi;
    };
    for (const Case c : {Case{6, 30, 90}, Case{1, 55, 65}}) {
        SCOPED_TRACE(c.weapons);
        // Weapons are removed from the back, so the first one, which the test keeps firing, stays
        // valid. The object is destroyed before its pointer leaves the list, as the pointer is
        // needed to reach it.
        while (p->CurrentWeapons.size() > c.weapons) {
            zv::GameObject::Destroy(&p->CurrentWeapons.back()->Owner());
            p->CurrentWeapons.pop_back();
        }
        float lo = 1e9f, hi = -1e9f;
        // Enough draws to come close to both ends. If they are spread evenly over the 60 units
        // between 30 and 90, about six or seven of 400 fall within the last unit at either end.
        for (int shot = 0; shot < 400; ++shot) {
            w->Shoot();
            lo = std::min(lo, w->CurrentCooldown);
            hi = std::max(hi, w->CurrentCooldown);
        }
        EXPECT_GE(lo, c.lo);
        EXPECT_LE(hi, c.hi);
        EXPECT_LT(lo, c.lo + 1.0f) << "the draws reach down to the bound";
        EXPECT_GT(hi, c.hi - 1.0f) << "and up to it";
    }
}

TEST_F(Weapons, EveryXthAttackWaitsLongerAndTheCooldownRunsInFramesOnlyBetweenAttacks) {
    WeaponCard* card = OwnWeapon(AttackType::SHOOT, 5, 60, 400);
    card->Stats->AdditionalCooldownEveryXShots = 3;
    card->Stats->AdditionalCooldownMultiplier = 4;
    FirstPlayerController* p = MakePlayer();
    WeaponBase* w = WeaponAt(*p, 0);
    ASSERT_NE(w, nullptr);
    w->CurrentCooldown = 12;
    w->InitWeaponStats(p, false);
    EXPECT_EQ(w->CurrentCooldown, 12.0f) << "a stat change lets the cooldown run on";
    w->InitWeaponStats(p, true);
    EXPECT_EQ(w->CurrentCooldown, 60.0f) << "a wave starts on the full cooldown";
    std::vector<float> after;
    for (int shot = 1; shot <= 6; ++shot) {
        w->Shoot();
        after.push_back(w->CurrentCooldown);
    }
    // Indexes 2 and 5 are the third and sixth shots. Their cooldown is exactly 60 * 4 = 240,
    // without the jitter the other shots show.
    EXPECT_EQ(after[2], 240.0f);
    EXPECT_EQ(after[5], 240.0f);
    for (std::size_t i : {0u, 1u, 3u, 4u})
        EXPECT_TRUE(after[i] >= 55.0f && after[i] <= 65.0f) << after[i];

    // An attack movement holds the cooldown; without one it falls 1.2 frames per 0.02 s step.
    w->SetShooting(true);
    w->CurrentCooldown = 30;
    Frames(6);
    EXPECT_EQ(w->CurrentCooldown, 30.0f);
    w->SetShooting(false);
    // Six frames are a tenth of a second, or about five steps, so some 6 of the 30 run off. No
    // target is placed, so no attack starts and draws a new cooldown.
    Frames(6);
    EXPECT_LT(w->CurrentCooldown, 30.0f);
    EXPECT_GE(w->CurrentCooldown, 0.0f);
}

TEST_F(Weapons, NothingFiresWhileThePlayerMovesUnlessTheRunAttacksWhileMoving) {
    Local->Effects.SetInt(EffectKey::can_attack_while_moving, 0);
    OwnWeapon(AttackType::SHOOT, 5, 10, 1500);
    FirstPlayerController* p = MakePlayer();
    WeaponBase* w = WeaponAt(*p, 0);
    ASSERT_NE(w, nullptr);
    Target({600, -30});
    Stick = {0, 1};
    Frames(60);
    EXPECT_EQ(w->NbShotsTaken(), 0);
    ASSERT_NE(w->CurrentTarget(), nullptr);
    // The player has been walking for 60 frames, so the expected angle is worked out from where
    // the weapon and the target are now, not from where they started.
    const zv::Vec2 to = w->CurrentTarget()->Position() - w->CachedTransform->Position().XY();
    EXPECT_NEAR(w->LocalAngle(), std::atan2(to.y, to.x) * zv::RAD2DEG, 0.5f)
        << "it still turns to the target";

    Stick = {};
    Frames(30);
    EXPECT_GT(w->NbShotsTaken(), 0) << "standing, it fires";
    // The shot count is never reset, so firing on the move has to show as a rise over this number.
    const int standing = w->NbShotsTaken();

    Local->Effects.SetInt(EffectKey::can_attack_while_moving, 1);
    Stick = {0, -1};
    Frames(30);
    EXPECT_GT(w->NbShotsTaken(), standing) << "with the rule it fires on the move";
}

TEST_F(Weapons, ShotsFanOutWithinTheSpreadAroundTheAimThatAccuracyDeviates) {
    WeaponCard* card = OwnWeapon(AttackType::SHOOT, 5, 60, 400);
    card->Stats->accuracy = 0.8f;
    card->Stats->knockback = 7;
    auto& ranged = static_cast<RangedWeaponStats&>(*card->Stats);
    ranged.NbProjectiles = 3;
    ranged.ProjectileSpread = 0.2f;
    FirstPlayerController* p = MakePlayer();
    auto* gun = WeaponAt<RangeWeapon>(*p, 0);
    ASSERT_NE(gun, nullptr);
    for (int attack = 0; attack < 20; ++attack) {
        // Shoot itself turns the weapon by the accuracy's deviation. Without setting 30 degrees
        // again, the deviations of the 20 attacks would add up and leave the bound.
        gun->CachedTransform->SetLocalRotationZ(30);
        const std::size_t before = Pool->InFlightCount();
        gun->Shoot();
        const float aim = gun->CachedTransform->LocalRotationZ();
        EXPECT_LE(std::abs(aim - 30.0f), 0.2f * zv::RAD2DEG + 1e-3f) << "accuracy 0.8: up to 0.2 rad";
        const float a = aim * zv::DEG2RAD;
        // The knockback direction points against the aim: at exactly 30 degrees it is about
        // (-0.866, -0.5).
        EXPECT_NEAR(gun->Hitbox->Knockback_direction.x, -std::cos(a), 1e-5f);
        EXPECT_NEAR(gun->Hitbox->Knockback_direction.y, -std::sin(a), 1e-5f);
        EXPECT_EQ(gun->Hitbox->Knockback_amount, 7.0f);
        ASSERT_EQ(Pool->InFlightCount(), before + 3);
        for (std::size_t i = before; i < before + 3; ++i) {
            const Projectile* shot = Pool->InFlightAt(i);
            // The spread of 0.2 rad is 11.4592 degrees and is measured from the deviated aim. Seen
            // from the original 30 degrees, a shot can therefore be off by nearly 23.
            EXPECT_LE(std::abs(shot->CachedTransform->LocalRotationZ() - aim), 11.4592f + 1e-3f);
            EXPECT_EQ(shot->From.Get(), p);
        }
    }
}

TEST_F(Weapons, KillsOfTheShotsCountOnlyForACardWithEffectsAndRaiseItsKillEffects) {
    WeaponCard* card = OwnWeapon(AttackType::SHOOT, 5, 2, 600);
    FirstPlayerController* p = MakePlayer();
    WeaponBase* w = WeaponAt(*p, 0);
    ASSERT_NE(w, nullptr);
    auto killAll = [&](int n) {
        for (int i = 0; i < n; ++i)
            Target({200.0f + 60.0f * static_cast<float>(i), -30}, 1);
        // The targets must first enter the range. Checked at once, the list could still be empty
        // and the wait would end before a single kill.
        Frames(2);
        return FramesUntil([&] { return w->TargetsInRange().empty(); }, 600);
    };
    ASSERT_TRUE(killAll(2));
    EXPECT_EQ(w->NumberEnmiesKilledThisWave, 0) << "a card without effects counts nothing";

    auto gain = std::make_unique<GainStatEveryKilledEnemiesEffect>();
    // Grants 1 armor on every second kill. Five kills pass that mark twice, which makes the 2
    // expected below, and the odd fifth adds nothing.
    gain->value = 2;
    gain->Stat = "stat_armor";
    gain->StatNumber = 1;
    card->Effects.push_back(Keep(std::move(gain)));
    w->InitWeaponStats(p, true);
    const float armor = Local->GetAllStat(EffectKey::stat_armor);
    ASSERT_TRUE(killAll(5));
    EXPECT_EQ(w->NumberEnmiesKilledThisWave, 5);
    EXPECT_EQ(Local->GetAllStat(EffectKey::stat_armor), armor + 2.0f) << "on kills 2 and 4";
}

TEST_F(Weapons, ADestroyedWeaponLeavesNoListenerOnTheUnitsItWatched) {
    OwnWeapon(AttackType::SHOOT, 0, 600, 400);
    OwnWeapon(AttackType::SHOOT, 0, 600, 400);
    FirstPlayerController* p = MakePlayer();
    Unit* watched = Monster({0, 200});
    // The baseline before the weapons have seen the unit, so that listeners it has from elsewhere
    // do not disturb the count.
    const std::size_t alone = watched->m_UnitDeadList.Count();
    Frames(3);
    EXPECT_EQ(watched->m_UnitDeadList.Count(), alone + 2) << "one listener per weapon in range";
    // The weapon has to take its listener off the unit as it goes, or the unit's later death would
    // call into a destroyed object.
    zv::GameObject::Destroy(&p->CurrentWeapons[1]->Owner());
    p->CurrentWeapons.pop_back();
    Frames(1);
    EXPECT_EQ(watched->m_UnitDeadList.Count(), alone + 1);
    // A death reaches only the weapon still there, and the weapon forgets the unit.
    watched->Die(nullptr, {}, false);
    EXPECT_TRUE(p->CurrentWeapons[0]->TargetsInRange().empty());
    EXPECT_EQ(watched->m_UnitDeadList.Count(), alone) << "a pooled unit comes back without old listeners";
}

} // namespace
