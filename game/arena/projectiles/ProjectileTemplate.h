#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Prefabs.h"

// Object templates of projectiles and of the area explosion, authored as JSON:
//   {"class": "PlayerProjectile", "layer": "Player_Projectiles", "radius": 10,
//    "sprite": "sprites/projectiles/bullet", "slow": {"radius": 40},
//    "fields": {"EnablePhysicsProcess": true, "RotationSpeed": 0, "DestroyOnLeavingScreen": true}}
// The root carries the class's component, the sprite and the hit box, a query trigger circle
// on the layer (the engine's cheap path for many short-lived boxes); "slow" adds a taser's
// harmless slowing box as the child "SlowHitBox". Classes: Projectile, PlayerProjectile,
// TaserProjectile, DelayedPlayerProjectile, DelayedTaserProjectile, EnemyProjectile,
// EnemyProjectileRotating (with its ring fields) and PlayerExplosion:
//   {"class": "PlayerExplosion", "layer": "Player_Weapon", "radius": 60, "sprite": "...",
//    "sounds": ["Sounds/Explosions/Explosion_1"], "smoke": {particle settings},
//    "fields": {"SoundDBMod": -0.1, "ShowParticleDelay": 0.1}}
// A field of the wrong type or an unknown class or layer logs a line and keeps its default.
class ProjectileTemplate {
public:
    static zv::PrefabId Register(std::string path, nlohmann::ordered_json settings);
    // The document at the content path, registered under that same path; none, with a log
    // line, when it is missing or not an object.
    static zv::PrefabId RegisterFromContent(std::string_view path);
    // The template at path: the registered one, else the content's document registered now
    // (none, with a log line, when there is none).
    static zv::PrefabId Ensure(std::string_view path);
    // Builds the template tree on root (Prefabs' factory; also for a ring projectile that a
    // monster's template places on its pivot).
    static void Build(zv::GameObject& root, const nlohmann::ordered_json& settings, std::string_view where);
};
