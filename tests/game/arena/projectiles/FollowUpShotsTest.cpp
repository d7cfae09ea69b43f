// Shots beyond the plain one: the follow-ups a hit fires, the special shots' directions, the
// taser's slowing box, the ring projectile of a monster's pivot, and the friendly fire of AI
// players' shots.
#include <cmath>
#include <numbers>

#include "engine/physics/Physics2D.h"
#include "game/arena/Pivot.h"
#include "game/arena/projectiles/EnemyProjectileRotating.h"
#include "game/arena/projectiles/TaserProjectile.h"
#include "game/rules/effects/ProjectilesOnHitEffect.h"
#include "tests/game/arena/projectiles/ProjectileRig.h"

namespace {

using SpecialShots = ProjectileRig;

float DegreesOf(const Projectile* p) {
    // atan2 depends only on the direction of the velocity, not on its length, and stays between
    // -180 and 180 degrees: a shot flying along (0, -5) gives -90.
    return std::atan2(p->m_Velocity.y, p->m_Velocity.x) * zv::RAD2DEG;
}

TEST_F(SpecialShots, AHitFiresItsFollowUpsFromTheUnitHitWhichTheyNeverHit) {
    ProjectilesOnHitEffect shards;
    shards.value = 2;
    shards.weaponStats = std::make_unique<RangedWeaponStats>();
    // The follow-ups take their own stats, not the rig's: 3 damage tells them from the first
    // shot's 10, and at 100 units per second they cover only 50 units in the 30 frames at the end.
    shards.weaponStats->damage = 3;
    shards.weaponStats->ProjectileTemplatePath = SHOT;
    shards.weaponStats->ProjectileSpeed = 100;
    shards.weaponStats->maxRange = 1000;
    Effect* effects[] = {&shards};
    Unit* u = Target({100, 0}, false);
    PlayerProjectile* shot = Fire({0, 0}, 0, effects);
    ASSERT_TRUE(shot->GetHitBox()->ProjectilesOnHit);
    EXPECT_EQ(shot->GetHitBox()->ProjectilesOnHit->Number, 2);
    // At 600 units per second the shot moves 10 units a frame, so 12 frames are enough to reach
    // the unit at x = 100.
    Frames(12);
    ASSERT_EQ(DamageTo(u), std::vector<int>{10});
    // Were the first shot still flying, it would be a third entry here.
    ASSERT_EQ(Pool->InFlightCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* follow = dynamic_cast<PlayerProjectile*>(Pool->InFlightAt(i));
        ASSERT_NE(follow, nullptr);
        EXPECT_TRUE(follow->GetHitBox()->Ignores(u));
        EXPECT_EQ(follow->GetHitBox()->From.Get(), Hero);
        EXPECT_EQ(follow->GetDamage(), 3);
        EXPECT_EQ(follow->SpawnPosition.XY(), u->Position());
    }
    // The follow-ups start at the unit's own position, so without the ignore entry they would hurt
    // it and add a second value to the list.
    Frames(30);
    EXPECT_EQ(DamageTo(u), std::vector<int>{10});
}

TEST_F(SpecialShots, ASpecialShotTakesItsDirectionOrARandomWholeDegreeOrAimsAtAnotherMonster) {
    // Listed with the spawner, so the auto-target pass below has a candidate it must refuse: the
    // unit the shot starts from.
    Unit* from = Target({0, 0}, true);
    // The last argument is in radians and is used as given when it isn't zero; the calls below
    // pass 0 to leave the direction open.
    Projectile* given = WeaponService::ManageSpecialSpawnProjectile(Hero, from, Stats, false, Spawner,
                                                                    std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(DegreesOf(given), 90, 1e-3f);
    // Auto-targeting with no other monster listed keeps the random direction.
    for (bool autoTarget : {false, true}) {
        Projectile* drawn =
            WeaponService::ManageSpecialSpawnProjectile(Hero, from, Stats, autoTarget, Spawner, 0);
        // The draw can't be predicted, so only its form is checked: a whole number of degrees
        // within one full turn.
        const float d = DegreesOf(drawn);
        EXPECT_NEAR(d, std::round(d), 1e-3f);
        EXPECT_GE(d, -180.5f);
        EXPECT_LT(d, 180);
    }
    Unit* other = Target({0, -300}, true);
    ASSERT_NE(other, nullptr);
    Projectile* aimed = WeaponService::ManageSpecialSpawnProjectile(Hero, from, Stats, true, Spawner, 0);
    EXPECT_NEAR(DegreesOf(aimed), -90, 1e-3f);
    // The knockback turns with the shot: (1, 1) by -90 degrees.
    EXPECT_NEAR(aimed->GetHitBox()->Knockback_direction.x, 1, 1e-4f);
    // A turn by -90 degrees takes (x, y) to (y, -x), so (1, 1) becomes (1, -1).
    EXPECT_NEAR(aimed->GetHitBox()->Knockback_direction.y, -1, 1e-4f);
}

TEST_F(SpecialShots, ATasersSecondBoxSlowsWhatItTouchesWithoutHurtingIt) {
    ProjectileTemplate::Register("Prefabs/Test/Taser", nlohmann::ordered_json::parse(R"({
        "class": "TaserProjectile", "layer": "Player_Projectiles", "radius": 4, "slow": {"radius": 60}})"));
    Stats.ProjectileTemplatePath = "Prefabs/Test/Taser";
    int slowed = 0;
    zv::Subscription s = EventHelper::onSpeedRemoved.Add([&](Unit*) { ++slowed; });
    // The unit stands 50 units beside the line of flight, within the slowing radius of 60: after
    // three frames the taser is 30 units along and sqrt(900 + 2500), about 58, away.
    Unit* near = Target({0, 50}, false);
    auto* taser = dynamic_cast<TaserProjectile*>(Fire({0, 0}, 0));
    ASSERT_NE(taser, nullptr);
    ASSERT_NE(taser->SlowHitBox.Get(), nullptr);
    EXPECT_FALSE(taser->SlowHitBox->Deals_damage);
    Frames(3);
    // Three frames of contact still give a single notification.
    EXPECT_EQ(slowed, 1);
    EXPECT_LT(near->m_DecayingBonusSpeed, 0);
    EXPECT_EQ(DamageTo(near), std::vector<int>{});
    // The event outlives the test while its listener refers to a local counter, so the
    // subscription has to end here.
    EventHelper::onSpeedRemoved.Remove(s);
}

TEST_F(SpecialShots, ARingProjectileTakesItsWavesDamageAndMovesOutToItsDistance) {
    RunData::GameWave = 3;
    zv::GameObject* pivot = zv::GameObject::Create("Pivot");
    auto* ring = pivot->AddComponent<Pivot>();
    // Equal minimum and maximum leave 120 as the only possible distance, which makes the checks
    // below exact.
    const zv::PrefabId id =
        ProjectileTemplate::Register("Prefabs/Test/Ring", nlohmann::ordered_json::parse(R"({
        "class": "EnemyProjectileRotating", "layer": "Enemy_Projectiles", "radius": 6,
        "fields": {"MinTargetDistance": 120, "MaxTargetDistance": 120, "Speed": 600,
                   "Damage": 2, "DamageIncreaseEachWave": 1.5}})"));
    zv::GameObject* obj = zv::Prefabs::Instantiate(id, &pivot->GetTransform());
    auto* rider = obj->GetComponent<EnemyProjectileRotating>();
    ASSERT_NE(rider, nullptr);
    // The updates below go to the pivot alone, so the projectile must be in its list to be moved.
    ring->Projectiles.emplace_back(rider);
    EXPECT_EQ(rider->GetDamage(), 6); // 2 + 1.5 x 3, truncated
    EXPECT_EQ(rider->m_ActualTargetDistance, 120);
    // About twelve steps cover the 120 units; the others show that it doesn't drift further.
    for (int i = 0; i < 30; ++i)
        ring->OnUpdate(1.0f / 60);
    // 10 units a frame until it is at or past 120, then it stays.
    EXPECT_NEAR(obj->GetTransform().LocalPosition().x, 120, 1e-3f);
    // Never in the pool: switched off, it only stays off.
    rider->DetroyOnHit = true;
    rider->OnHitBoxHitSomething(nullptr);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(Pool->ParkedCount(id), 0u);
}

TEST_F(SpecialShots, AnAIPlayersShotsHurtEverybodyOnlyWithFriendlyFireOn) {
    UserInfo* ai = PlayerManager::Instance()->AddPlayer(std::make_shared<UserInfo>(7, "ai"));
    ai->RunData = std::make_unique<RunData>(ai);
    ai->RunData->Reset(false);
    // Replaces the rig's hook, so the hero now belongs to the second player's run and any other
    // unit has none.
    ArenaHooks::Instance().RunDataOf = [&](const Unit* u) -> RunData* {
        return u == Hero ? ai->RunData.get() : nullptr;
    };
    const int neutral = zv::Physics2D::NameToLayer("Neutral_Projectiles");
    const int own = zv::Physics2D::NameToLayer("Player_Projectiles");
    struct Case {
        bool friendlyFire;
        Unit* from;
        int layer;
    };
    // Only the first case meets both conditions, the setting on and a shooter with that player's
    // run; each of the others lacks one and keeps the player layer.
    const Case cases[] = {
        {true, Hero, neutral}, {false, Hero, own}, {true, Player, own}, {true, nullptr, own}};
    for (const Case& c : cases) {
        ServerGameConfig::Instance()->mOpenFriendHurt = c.friendlyFire;
        PlayerProjectile* shot = Fire({0, 0}, 90);
        shot->SetFrom(c.from, false);
        EXPECT_EQ(shot->GetHitBox()->Owner().Layer(), c.layer) << c.friendlyFire;
        // Parking the shot lets the next case take the same instance again, so the second case
        // also shows that the neutral layer of the first doesn't stick.
        shot->SetTobeDisabled();
    }
}

} // namespace
