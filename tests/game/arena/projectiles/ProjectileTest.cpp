// Player and monster shots: how a shot spends its bounces and pierces on what it hits, where
// its flight ends, what a critical hit grants it, and that a shot's copies of the firing stats
// and effects are its own.
#include <cmath>
#include <optional>

#include "game/arena/projectiles/DelayedPlayerProjectile.h"
#include "game/arena/projectiles/EnemyProjectile.h"
#include "game/rules/effects/Effect.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "tests/game/arena/projectiles/ProjectileRig.h"

namespace {

using Projectiles = ProjectileRig;

// A shot along +x from the origin through dummies at x = 100, 200 and 300: how much each took,
// and whether the shot was still flying once it had passed them all.
TEST_F(Projectiles, AShotSpendsItsBouncesBeforeItsPiercesAndEndsWhenBothAreGone) {
    struct Case {
        const char* name;
        int bounce, piercing, damage;
        std::vector<int> first, second, third;
        bool flyingAfter;
    };
    const Case cases[] = {
        // The bounce halves 10 to 5 and aims at the listed second dummy; the pierce takes 30 %
        // of 5 (3.5, truncated to 3); the third hit ends the shot.
        {"bounce then pierce", 1, 1, 10, {10}, {5}, {3}, false},
        {"pierce twice", 0, 2, 10, {10}, {7}, {4}, false},
        {"no charges", 0, 0, 10, {10}, {}, {}, false},
        // Reductions never take a hit below 1.
        {"damage 1 stays 1", 1, 1, 1, {1}, {1}, {1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow.FloatingTexts.clear();
        Unit* a = Target({100, 0}, false);
        Unit* b = Target({200, 0}, true);
        Unit* d = Target({300, 0}, false);
        Stats.Bounce = c.bounce;
        Stats.Piercing = c.piercing;
        Stats.damage = c.damage;
        PlayerProjectile* shot = Fire({0, 0}, 0);
        ASSERT_NE(shot, nullptr);
        Frames(60);
        EXPECT_EQ(DamageTo(a), c.first);
        EXPECT_EQ(DamageTo(b), c.second);
        EXPECT_EQ(DamageTo(d), c.third);
        EXPECT_EQ(InFlight(shot), c.flyingAfter);
        for (Unit* u : {a, b, d})
            u->Die(nullptr, {}, true);
        if (InFlight(shot)) shot->SetTobeDisabled();
        Frames(2);
    }
}

TEST_F(Projectiles, ABoxWithoutDamageStaysHarmlessThroughItsPierces) {
    Stats.damage = 0;
    Stats.Piercing = 1;
    Target({100, 0}, false);
    PlayerProjectile* shot = Fire({0, 0}, 0);
    Frames(20);
    ASSERT_TRUE(InFlight(shot));
    EXPECT_EQ(shot->GetDamage(), 0);
    EXPECT_EQ(shot->WeaponStats.Piercing, 0);
}

// Where a flight ends, frame by frame at 600 units per second (10 units a frame).
TEST_F(Projectiles, AFlightEndsPastItsRangeAndMarginOrTwoAndAHalfSecondsAfterLeavingTheView) {
    struct Case {
        const char* name;
        int maxRange;
        bool manualAim, camera, bounceFirst;
        // Frames after which the shot is still flying, and the frame it is parked in (0: never
        // within the run).
        int stillFlying, parkedBy;
    };
    const Case cases[] = {
        // 405 + 100: past 505 units, in the 51st frame.
        {"range and margin", 405, false, false, false, 50, 51},
        {"manual aim margin", 405, true, false, false, 45, 46},
        // A bounce lifts the range limit: the shot flies on for ever.
        {"unlimited after a bounce", 50, false, false, true, 240, 0},
        // The view ends 100 units out: out in frame 11, parked 150 frames (2.5 s) later.
        {"off-screen hide", 99999, false, true, false, 159, 163},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerGameConfig::Instance()->OpenManualAim = c.manualAim;
        zv::GameObject* cam = nullptr;
        if (c.camera) {
            cam = zv::GameObject::Create("Camera");
            cam->GetTransform().SetPosition({0, 0, -10});
            auto* follow = cam->AddComponent<zv::CameraFollow>();
            follow->SetOrthographicSize(100);
            follow->SetAspect(1);
        }
        Unit* bumper = c.bounceFirst ? Target({30, 0}, false) : nullptr;
        Stats.maxRange = c.maxRange;
        Stats.Bounce = c.bounceFirst ? 1 : 0;
        PlayerProjectile* shot = Fire({0, 0}, 0);
        Frames(c.stillFlying);
        EXPECT_TRUE(InFlight(shot));
        if (c.parkedBy > 0) {
            Frames(c.parkedBy - c.stillFlying);
            EXPECT_FALSE(InFlight(shot));
            EXPECT_FALSE(shot->Owner().ActiveSelf());
        } else {
            EXPECT_EQ(shot->WeaponStats.maxRange, 99999);
            shot->SetTobeDisabled();
        }
        if (bumper) bumper->Die(nullptr, {}, true);
        if (cam) zv::GameObject::Destroy(cam);
        Frames(1);
    }
}

TEST_F(Projectiles, AShotThatComesBackIntoViewStillHidesTwoAndAHalfSecondsAfterItLeft) {
    zv::GameObject* cam = zv::GameObject::Create("Camera");
    cam->GetTransform().SetPosition({0, 0, -10});
    auto* follow = cam->AddComponent<zv::CameraFollow>();
    follow->SetOrthographicSize(100);
    follow->SetAspect(1);
    PlayerProjectile* shot = Fire({0, 0}, 0);
    Frames(11); // 110 units out: hiding
    ASSERT_TRUE(shot->m_IsHiding);
    shot->m_Velocity = shot->m_Velocity * -1.0f;
    Frames(137);
    EXPECT_TRUE(InFlight(shot));
    Frames(15);
    EXPECT_FALSE(InFlight(shot));
}

TEST_F(Projectiles, ACriticalHitGrantsTheBounceItSpendsAndTheShotAloneLosesTheEntry) {
    Effect bounceOnCrit;
    bounceOnCrit.Key = "effect_bounce_on_crit";
    bounceOnCrit.value = 1;
    Effect other;
    other.Key = "stat_luck";
    Effect* effects[] = {&bounceOnCrit, &other};
    Stats.critChance = 1;
    Stats.critDamage = 2;
    Target({100, 0}, false);
    PlayerProjectile* shot = Fire({0, 0}, 0, effects);
    Frames(20);
    // The crit granted one bounce and the same hit spent it: the shot flies on, bounced.
    ASSERT_TRUE(InFlight(shot));
    EXPECT_EQ(shot->WeaponStats.Bounce, 0);
    EXPECT_EQ(shot->WeaponStats.maxRange, 99999);
    ASSERT_EQ(shot->GetHitBox()->Effects.size(), 1u);
    EXPECT_EQ(shot->GetHitBox()->Effects[0], &other);
    // The weapon's own entry and its stats are untouched.
    EXPECT_EQ(bounceOnCrit.value, 1);
    EXPECT_EQ(Stats.Bounce, 0);
    EXPECT_EQ(Stats.maxRange, 5000);
}

TEST_F(Projectiles, AMonsterShotScalesWithTheEnemyHealthStatAndEndsAtItsFirstHit) {
    Local->Effects.SetInt(EffectKey::enemy_health, 50);
    Projectile* shot = Pool->DequeueProjectile(EnemyShot);
    ASSERT_NE(dynamic_cast<EnemyProjectile*>(shot), nullptr);
    shot->SetFrom(nullptr, false);
    shot->InitData({0, -600}, {0, 100}, EnemyShot, nullptr);
    shot->SetDamage(10, 1, 0, 0, nullptr, false);
    EXPECT_EQ(shot->GetDamage(), 15);
    Frames(20);
    EXPECT_EQ(DamageTo(Player), std::vector<int>{15});
    EXPECT_FALSE(InFlight(shot));
}

TEST_F(Projectiles, ADelayedShotArmsItsBoxWithinThreeFrames) {
    Stats.ProjectileTemplatePath = DELAYED_SHOT;
    Projectile* shot = Fire({0, 0}, 90);
    ASSERT_NE(dynamic_cast<DelayedPlayerProjectile*>(shot), nullptr);
    EXPECT_TRUE(shot->GetHitBox()->ColliderIsDisabled());
    Frames(3);
    EXPECT_FALSE(shot->GetHitBox()->ColliderIsDisabled());
}

TEST_F(Projectiles, AShotIsHandedBackOncePerLaunchHoweverOftenItIsSwitchedOff) {
    PlayerProjectile* shot = Fire({0, 0}, 90);
    shot->SetTobeDisabled();
    shot->SetTobeDisabled();
    EXPECT_EQ(Pool->ParkedCount(Shot), 1u);
    // The next two shots are two instances: the parked one and a new one.
    PlayerProjectile* again = Fire({0, 0}, 90);
    PlayerProjectile* other = Fire({0, 0}, 90);
    EXPECT_EQ(again, shot);
    EXPECT_NE(other, shot);
    EXPECT_EQ(Pool->InFlightCount(), 2u);
}

TEST_F(Projectiles, ChangingAShotLeavesTheFiringStatsAndEffectsAsTheyWere) {
    Effect marker;
    marker.Key = "effect_pierce_on_crit";
    marker.value = 2;
    Effect* effects[] = {&marker};
    PlayerProjectile* shot = Fire({0, 0}, 90, effects);
    shot->WeaponStats.damage = 99;
    shot->WeaponStats.ScalingStats.clear();
    shot->OnHitboxCriticallyHitSomething(nullptr);
    EXPECT_EQ(Stats.damage, 10);
    EXPECT_EQ(marker.value, 2);
    EXPECT_EQ(shot->EffectValues(), std::vector<int>{1});
    EXPECT_EQ(shot->WeaponStats.Piercing, 1);
}

TEST_F(Projectiles, AShotWhoseShooterIsGoneStealsNoLife) {
    Stats.lifeSteal = 1;
    int steals = 0;
    zv::Subscription s = EventHelper::onLifeSteal.Add([&](int) { ++steals; });
    Target({100, 0}, false);
    Target({100, 100}, false);
    Fire({0, 0}, 0);
    Frames(20);
    EXPECT_EQ(steals, 1);
    PlayerProjectile* orphan = Fire({0, 100}, 0);
    orphan->SetFrom(nullptr, false);
    Frames(20);
    EXPECT_EQ(steals, 1);
    EventHelper::onLifeSteal.Remove(s);
}

TEST_F(Projectiles, AnExplodingShotBlastsOnceInsteadOfHitting) {
    ExplodingEffect exploding;
    exploding.Chance = 1;
    Effect* effects[] = {&exploding};
    Unit* u = Target({100, 0}, false);
    Fire({0, 0}, 0, effects);
    Frames(20);
    // The blast is the only damage: the shot's own hit was replaced, not added to.
    EXPECT_EQ(DamageTo(u), std::vector<int>{10});
    EXPECT_EQ(Pool->CreatedExplosions(), 1);
}

} // namespace
