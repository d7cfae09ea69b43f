// The projectile pool and the area blasts: first-in first-out reuse per template, one pass of
// the shots in flight, no instance beyond the peak in flight nor in flight twice, and blasts
// sized by their cause's run that credit it with their kills and park 3 s later.
#include <algorithm>
#include <map>
#include <set>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/arena/projectiles/EnemyProjectile.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "tests/game/arena/projectiles/ProjectileRig.h"

namespace {

using ProjectilePool = ProjectileRig;

std::size_t InFlightOf(zv::PrefabId templ) {
    std::size_t n = 0;
    ProjectilesPool* pool = ProjectilesPool::Instance();
    for (std::size_t i = 0; i < pool->InFlightCount(); ++i)
        n += pool->InFlightAt(i)->Template == templ;
    return n;
}

// The one blast of the scene (the pool reuses it).
PlayerExplosion* TheBlast() {
    for (zv::GameObject* root : zv::SceneManager::ActiveScene()->RootObjects())
        if (auto* e = root->GetComponent<PlayerExplosion>()) return e;
    return nullptr;
}

TEST_F(ProjectilePool, TwoShotsOfAnEmptyQueueAreTwoInstancesReusedInTheOrderTheyWereParked) {
    Projectile* a = Pool->DequeueProjectile(Shot);
    Projectile* b = Pool->DequeueProjectile(Shot);
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(Pool->CreatedProjectiles(), 2);
    a->InitData({}, {}, Shot, nullptr);
    b->InitData({}, {}, Shot, nullptr);
    b->SetTobeDisabled();
    a->SetTobeDisabled();
    EXPECT_EQ(Pool->ParkedCount(Shot), 2u);
    EXPECT_EQ(Pool->DequeueProjectile(Shot), b);
    EXPECT_EQ(Pool->DequeueProjectile(Shot), a);
    EXPECT_EQ(Pool->CreatedProjectiles(), 2);
}

TEST_F(ProjectilePool, AShotWithoutATemplateIsTheDefaultShotAndGoesBackToItsQueue) {
    Projectile* p = Pool->DequeueProjectile({});
    ASSERT_NE(p, nullptr);
    p->InitData({}, {}, {}, nullptr);
    EXPECT_EQ(p->Template, Shot);
    p->SetTobeDisabled();
    EXPECT_EQ(Pool->ParkedCount(Shot), 1u);
}

TEST_F(ProjectilePool, AShotGivenBackAfterTheQueuesWereClearedOnlyStaysOff) {
    Projectile* p = Pool->DequeueProjectile(Shot);
    p->InitData({}, {}, Shot, nullptr);
    Pool->ClearCache();
    p->SetTobeDisabled();
    EXPECT_FALSE(p->Owner().ActiveSelf());
    EXPECT_EQ(Pool->ParkedCount(Shot), 0u);
    EXPECT_EQ(Pool->InFlightCount(), 0u);
}

// A shot taken from the pool again (by a turret, an effect, another weapon) never credits its
// kills to the weapon that fired it before.
TEST_F(ProjectilePool, AShotTakenAgainForgetsTheKillActionOfItsLastShooter) {
    Projectile* p = Pool->DequeueProjectile(Shot);
    p->InitData({}, {}, Shot, nullptr);
    int credited = 0;
    p->GetHitBox()->OnKilledThins = [&credited](Unit*) { ++credited; };
    p->SetTobeDisabled();
    Projectile* again = Pool->DequeueProjectile(Shot);
    ASSERT_EQ(again, p);
    again->InitData({}, {}, Shot, nullptr);
    EXPECT_FALSE(again->GetHitBox()->OnKilledThins);
    EXPECT_EQ(credited, 0);
}

TEST_F(ProjectilePool, ShotsOfAShooterThatVanishWithItAreParkedWhenItsDeathAnimationEnds) {
    Unit* shooter = Target({500, 500}, false);
    Projectile* kept = Pool->DequeueProjectile(EnemyShot);
    kept->InitData({0, 10}, {500, 500}, EnemyShot, shooter);
    Projectile* gone = Pool->DequeueProjectile(EnemyShot);
    gone->InitData({0, 10}, {500, 500}, EnemyShot, shooter);
    gone->VanishWithOwner();
    shooter->Die(nullptr, {}, false);
    shooter->DeathAniamtionFinished();
    EXPECT_TRUE(InFlight(kept));
    EXPECT_FALSE(InFlight(gone));
    EXPECT_EQ(Pool->ParkedCount(EnemyShot), 1u);
}

// Sixty seconds of volleys at a wall of dummies: every volley's shots land in the same
// physics step, some shots touch two dummies at once, the shooters of some shots die under
// them and others fly off. The pool never makes more than the peak in flight, and no
// instance is ever in flight twice.
TEST_F(ProjectilePool, UnderSixtySecondsOfVolleysThePoolHoldsNoMoreThanThePeakInFlight) {
    for (int i = 0; i < 8; ++i)
        Target({300, -140.0f + 40.0f * static_cast<float>(i)}, true, 1000000);
    Unit* owner = Target({-600, 600}, false, 1000000);
    // Each template has its queue: each has its own peak.
    std::map<zv::PrefabId, std::size_t> peak;
    auto sample = [&] {
        std::map<zv::PrefabId, std::size_t> now;
        for (std::size_t i = 0; i < Pool->InFlightCount(); ++i)
            ++now[Pool->InFlightAt(i)->Template];
        for (const auto& [templ, n] : now)
            peak[templ] = std::max(peak[templ], n);
    };
    int fired = 0;
    bool twice = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        if (frame % 6 == 0) {
            // A volley at the wall, all launched together from one line.
            for (int k = 0; k < 8; ++k) {
                Stats.Piercing = k % 3 == 0 ? 1 : 0;
                Stats.Bounce = k % 4 == 0 ? 1 : 0;
                Fire({0, -140.0f + 40.0f * static_cast<float>(k)}, 0);
                ++fired;
            }
            // Shots into the void, ended by their range.
            Stats.maxRange = 200;
            Fire({0, 0}, 180);
            Stats.maxRange = 5000;
            ++fired;
        }
        if (frame % 30 == 0) {
            // Monster shots that end with their shooter's death animation.
            for (int k = 0; k < 3; ++k) {
                Projectile* p = Pool->DequeueProjectile(EnemyShot);
                p->InitData({0, 50}, {-600, 600}, EnemyShot, owner);
                p->SetDamage(1, 1, 0, 0, nullptr, false);
                p->VanishWithOwner();
            }
            sample();
            owner->DeathAniamtionFinished();
            owner->Init();
            owner->CurrentStats.health = 1000000;
        }
        sample();
        Frames(1);
        sample();
        std::set<const Projectile*> seen;
        for (std::size_t i = 0; i < Pool->InFlightCount(); ++i)
            twice = twice || !seen.insert(Pool->InFlightAt(i)).second;
        for (std::size_t i = 0; i < Pool->InFlightCount(); ++i)
            twice = twice || Pool->InFlightAt(i)->m_PoolIndex != static_cast<int>(i);
    }
    EXPECT_FALSE(twice);
    EXPECT_GT(fired, 5000);
    EXPECT_EQ(static_cast<std::size_t>(Pool->CreatedProjectiles()), peak[Shot] + peak[EnemyShot]);
    EXPECT_EQ(Pool->ParkedCount(Shot) + InFlightOf(Shot), peak[Shot]);
    EXPECT_GT(Pool->ParkedCount(Shot), 0u);
}

TEST_F(ProjectilePool, ABlastIsSizedByItsCausesRunCreditsItWithKillsAndParksThreeSecondsLater) {
    struct Case {
        int explosionSize;
        float scale, expected;
    };
    const Case cases[] = {{50, 1, 1.5f}, {0, 2, 2}, {-100, 1, 0.1f}, {-250, 1, 0.1f}};
    ExplodingEffect effect;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.explosionSize);
        Local->Effects.SetInt(EffectKey::explosion_size, c.explosionSize);
        effect.Scale = c.scale;
        WeaponService::Explode(Hero, effect, {600, 600}, 1, 1, 0, 0, nullptr, false, {});
        ASSERT_EQ(Pool->CreatedExplosions(), 1);
        PlayerExplosion* blast = TheBlast();
        ASSERT_NE(blast, nullptr);
        EXPECT_FLOAT_EQ(blast->CachedTransform->LocalScale().x, c.expected);
        EXPECT_FLOAT_EQ(blast->CachedTransform->LocalScale().y, c.expected);
        Frames(179);
        EXPECT_EQ(Pool->ParkedExplosions(), 0u);
        Frames(2);
        EXPECT_EQ(Pool->ParkedExplosions(), 1u);
        EXPECT_FALSE(blast->Owner().ActiveSelf());
    }
    Local->Effects.SetInt(EffectKey::explosion_size, 50);
    effect.Scale = 1;
    // A monster: its death tells its listeners who killed it.
    Unit* victim = Spawn<MonsterController>(FOLLOWER, {100, 0});
    ASSERT_NE(victim, nullptr);
    victim->CurrentStats.health = 3;
    Unit* killer = nullptr;
    victim->AddUnitDead([&](Unit*, Unit* k) { killer = k; });
    WeaponService::Explode(Hero, effect, {100, 0}, 5, 1, 0, 0, nullptr, false, {});
    Frames(1);
    EXPECT_TRUE(victim->IsDead);
    EXPECT_EQ(killer, Hero);
}

TEST_F(ProjectilePool, ABlastTakesItsPlaceSizeAndSoundChangeEachUseAndWaitsOutAPause) {
    ExplodingEffect effect;
    effect.Scale = 1;
    effect.SoundDBMod = 0.4f;
    Local->Effects.SetInt(EffectKey::explosion_size, 50);
    WeaponService::Explode(Hero, effect, {10, 20}, 1, 1, 0, 0, nullptr, false, {});
    Frames(181);
    ASSERT_EQ(Pool->ParkedExplosions(), 1u);
    // A blast of another cause reuses the parked one, at the template's size.
    effect.SoundDBMod = -0.3f;
    effect.BaseSmokeAmount = 40;
    effect.Scale = 1.5f;
    WeaponService::Explode(nullptr, effect, {-30, 40}, 1, 1, 0, 0, nullptr, false, {});
    EXPECT_EQ(Pool->CreatedExplosions(), 1);
    EXPECT_EQ(Pool->ParkedExplosions(), 0u);
    PlayerExplosion* blast = TheBlast();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->CachedTransform->Position().XY(), (zv::Vec2{-30, 40}));
    EXPECT_FLOAT_EQ(blast->SoundDBMod, -0.3f);
    EXPECT_FLOAT_EQ(blast->CachedTransform->LocalScale().x, 1.0f);
    // A paused game holds the blast where it is.
    zv::Time::SetTimeScale(0);
    Frames(400);
    EXPECT_TRUE(blast->Owner().ActiveSelf());
    zv::Time::SetTimeScale(1);
    Frames(181);
    EXPECT_FALSE(blast->Owner().ActiveSelf());
}

TEST_F(ProjectilePool, ABlastSparesTheUnitsItIsGivenAndNeverItsOwnCause) {
    ExplodingEffect effect;
    Unit* spared = Target({0, 200}, false);
    Unit* hit = Target({30, 200}, false);
    Unit* const ignored[] = {spared};
    WeaponService::Explode(Hero, effect, {0, 200}, 7, 1, 0, 0, nullptr, false, ignored);
    WeaponService::Explode(Hero, effect, {0, -400}, 7, 1, 0, 0, nullptr, false, {});
    Frames(2);
    EXPECT_EQ(DamageTo(spared), std::vector<int>{});
    EXPECT_EQ(DamageTo(hit), std::vector<int>{7});
    EXPECT_EQ(DamageTo(Hero), std::vector<int>{});
}

} // namespace
