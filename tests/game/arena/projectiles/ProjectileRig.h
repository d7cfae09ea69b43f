/*
 * Builds a small arena in which tests can fire projectiles and read back what they did. SetUp
 * registers the unit and projectile templates from inline JSON, places the hero and creates a pool
 * whose defaults are the test shot and blast. A test then adjusts Stats, places dummies with
 * Target, launches with Fire and steps the frames. Results come from the recorded damage
 * notifications and from the pool's list of shots in flight. Derived set-up and tear-down must
 * call the base ones, since the scene, the spawner and the local run come from there.
 */
#pragma once
#include "tests/game/arena/SpawnerRig.h"

#include <string>
#include <vector>

#include "engine/core/Timers.h"
#include "engine/render/CameraFollow.h"
#include "game/arena/projectiles/PlayerExplosion.h"
#include "game/arena/projectiles/PlayerProjectile.h"
#include "game/arena/projectiles/ProjectileTemplate.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/UpdateManager.h"
#include "game/rules/records/SpawnData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

// A player character for the shots to credit: the unit class of the rig's player templates.
class RigPlayerCharacter : public Unit {
public:
    bool IsPlayerCharacter() const override { return true; }
};

// The spawner rig with the game scene's projectile pool: small shot, monster shot and blast
// templates, the stand-in at 0,0 as a player character of the local run, and helpers that
// fire shots through the weapon service as a weapon does.
class ProjectileRig : public SpawnerRig {
public:
    static inline const char* SHOT = "Prefabs/Test/Shot";
    static inline const char* ENEMY_SHOT = "Prefabs/Test/EnemyShot";
    static inline const char* DELAYED_SHOT = "Prefabs/Test/DelayedShot";
    static inline const char* BLAST = "Prefabs/Test/Blast";
    static inline const char* HERO = "Prefabs/Player/Hero";

protected:
    void SetUp() override {
        SpawnerRig::SetUp();
        UpdateManager::Instance();
        // The class name has to be known before a unit is instantiated from the template that
        // names it.
        UnitTemplate::RegisterClass("RigPlayerCharacter",
                                    [](zv::GameObject& root, const nlohmann::ordered_json&) {
                                        return root.AddComponent<RigPlayerCharacter>();
                                    });
        UnitTemplate::Register(HERO, nlohmann::ordered_json::parse(R"({
            "class": "RigPlayerCharacter", "layer": "Player", "mirro_sprite_with_movement": false,
            "body": {"radius": 16}, "hurtbox": {"radius": 20, "layer": "Player"}})"));
        m_HeroStats.TemplatePath = HERO;
        // Enough health for the hero to outlast any hit in these tests.
        m_HeroStats.Health = 100000;
        zv::GameObject* heroObj = zv::Prefabs::Instantiate(HERO);
        Hero = heroObj->GetComponent<RigPlayerCharacter>();
        // Off the x axis, so shots fired along it from the origin don't pass through the hero.
        heroObj->GetTransform().SetPosition({0, -400, 0});
        // Init and InitCurrentStats follow this assignment so that they find the stats in place.
        Hero->Stats = &m_HeroStats;
        Hero->Init();
        Hero->InitCurrentStats();
        // Ties the local run to the hero alone. Effects of the run, such as the explosion size,
        // therefore apply to what the hero causes and not to a blast without a cause. A test may
        // install its own hook instead.
        ArenaHooks::Instance().RunDataOf = [this](const Unit* u) -> RunData* {
            return u == Hero ? Local : nullptr;
        };

        Shot = ProjectileTemplate::Register(SHOT, nlohmann::ordered_json::parse(R"({
            "class": "PlayerProjectile", "layer": "Player_Projectiles", "radius": 4,
            "fields": {"EnablePhysicsProcess": true}})"));
        EnemyShot = ProjectileTemplate::Register(ENEMY_SHOT, nlohmann::ordered_json::parse(R"({
            "class": "EnemyProjectile", "layer": "Enemy_Projectiles", "radius": 4})"));
        DelayedShot = ProjectileTemplate::Register(DELAYED_SHOT, nlohmann::ordered_json::parse(R"({
            "class": "DelayedPlayerProjectile", "layer": "Player_Projectiles", "radius": 4})"));
        Blast = ProjectileTemplate::Register(BLAST, nlohmann::ordered_json::parse(R"({
            "class": "PlayerExplosion", "layer": "Player_Weapon", "radius": 50,
            "fields": {"ShowParticleDelay": -1}})"));
        zv::GameObject* obj = zv::GameObject::Create("ProjectilesPool");
        Pool = obj->AddComponent<ProjectilesPool>();
        // A shot requested without a template falls back to this one and is parked in its queue.
        Pool->DefaulPlayerProjectile = Shot;
        Pool->DefaultExploionTemplate = Blast;

        // At 60 frames a second this is 10 units a frame, the figure the tests count their frames
        // by.
        Stats.ProjectileSpeed = 600;
        Stats.maxRange = 5000;
        Stats.damage = 10;
        // No random criticals: a plain hit deals exactly 10.
        Stats.critChance = 0;
        Stats.ProjectileTemplatePath = SHOT;
    }

    void TearDown() override {
        // The configuration is shared between tests, so a flag left on would change the next one;
        // there may be no instance to reset.
        if (ServerGameConfig* config = ServerGameConfig::Instance()) {
            config->OpenManualAim = false;
            config->mOpenFriendHurt = false;
        }
        SpawnerRig::TearDown();
    }

    // A shot of Stats from `from` at the angle (degrees), credited to the hero.
    PlayerProjectile* Fire(zv::Vec2 from, float degrees, std::span<Effect* const> effects = {}) {
        // Null when the template in Stats builds something other than a player projectile, though
        // the shot has been launched all the same.
        return dynamic_cast<PlayerProjectile*>(
            WeaponService::SpawnProjectile(degrees, Stats, from, {1, 0}, effects, Hero, false));
    }

    // A dummy monster at the spot; listed with the spawner when listed (a bounce draws from those).
    Unit* Target(zv::Vec2 at, bool listed, int health = 1000) {
        Unit* u = nullptr;
        // Both ways create the same dummy, but only the spawner's own makes it a candidate for
        // bounces and auto-targeting.
        if (listed) {
            SpawnData* spawn = Spawner->GetSpawnData();
            spawn->InitData(EntityType::ENEMY, at, &StatsOf(DUMMY));
            u = dynamic_cast<Unit*>(Spawner->SpawnEntity(spawn));
        } else {
            u = Spawn(DUMMY, at);
        }
        if (u) {
            // Overrides the health from the dummy's stats, current and maximum alike, so the unit
            // starts at full health.
            u->CurrentStats.health = health;
            u->MaxStats.health = health;
        }
        return u;
    }

    // The damage each unit took, in order of the notifications.
    std::vector<int> DamageTo(const Unit* u) const {
        // Empty for a unit that was never hurt. The notifications pile up during a test, so one
        // that runs several cases clears them in between.
        std::vector<int> out;
        for (const TookDamageCall& c : Flow.FloatingTexts)
            if (c.unit == u) out.push_back(c.value);
        return out;
    }

    // Compares instances, not launches: a parked shot that was fired again counts as in flight
    // through an old pointer too.
    bool InFlight(const Projectile* p) const {
        for (std::size_t i = 0; i < Pool->InFlightCount(); ++i)
            if (Pool->InFlightAt(i) == p) return true;
        return false;
    }

    RigPlayerCharacter* Hero = nullptr;
    ProjectilesPool* Pool = nullptr;
    // Tests change these between shots; a shot in flight keeps its own copy.
    RangedWeaponStats Stats;
    zv::PrefabId Shot, EnemyShot, DelayedShot, Blast;

private:
    // The hero holds a pointer to these stats, so they live in the fixture rather than in SetUp.
    UnitStats m_HeroStats;
};
