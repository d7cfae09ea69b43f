#pragma once
#include <span>

#include "engine/core/Math.h"

class BurningData;
class Effect;
class EntitySpawnerManager;
class ExplodingEffect;
class Projectile;
class RangedWeaponStats;
class Unit;

// The arena's side of the weapon service's blasts and shots (WeaponService::Explode,
// SpawnProjectile, ManageSpecialSpawnProjectile), installed by the projectile pool while
// it lives, together with the hit path's explosion and follow-up slots of ArenaHooks.
class ProjectileLauncher {
public:
    static void Install();
    static void Uninstall();

    static void Explode(Unit* unit, const ExplodingEffect& effect, zv::Vec2 pos, int damage, float accuracy,
                        float crit_chance, float cirt_damage, const ::BurningData* burningData,
                        bool is_healing, std::span<Unit* const> ignoredObject);
    static Projectile* SpawnProjectile(float rotation, const RangedWeaponStats& weapon_stats, zv::Vec2 pos,
                                       zv::Vec2 knock_direction, std::span<Effect* const> effects, Unit* unit,
                                       bool fromStructure);
    static Projectile* ManageSpecialSpawnProjectile(Unit* from, Unit* entity_from,
                                                    const RangedWeaponStats& p_weapon_stats,
                                                    bool auto_target_enemy,
                                                    EntitySpawnerManager* entitySpawner, float p_direction);
};
