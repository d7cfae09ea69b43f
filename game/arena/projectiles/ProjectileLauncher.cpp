/*
 * Turns firing stats and explosion effects into live shots and blasts. Install puts these
 * functions into the slots of the weapon service and the arena hooks, so callers there need not
 * know the pool. A special shot first settles its direction and then goes through SpawnProjectile,
 * which takes an object from the pool, launches it and loads it with effects, damage and shooter.
 * Explode does the like for a blast. Both look the pool up on each call and do nothing without
 * one.
 */
#include "game/arena/projectiles/ProjectileLauncher.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/arena/players/PlayerController.h"
#include "game/arena/projectiles/PlayerExplosion.h"
#include "game/arena/projectiles/PlayerProjectile.h"
#include "game/arena/projectiles/ProjectileTemplate.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

namespace {

// Counterclockwise with y up, length unchanged: (1, 1) turned by 90 degrees becomes (-1, 1).
zv::Vec2 Turned(zv::Vec2 v, float degrees) {
    const float r = degrees * zv::DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

void ProjectileLauncher::Install() {
    WeaponService::ArenaSide& side = WeaponService::Arena();
    side.Explode = &ProjectileLauncher::Explode;
    side.SpawnProjectile = &ProjectileLauncher::SpawnProjectile;
    side.ManageSpecialSpawnProjectile = &ProjectileLauncher::ManageSpecialSpawnProjectile;
    // The run's controller comes first; the PlayerCharacter hook is asked only when there is none,
    // and a body that is no Unit counts as null.
    side.PlayerBody = [](const RunData& run) -> Unit* {
        if (!run.Info) return nullptr;
        if (PlayerController* player = run.Info->PlayerController) return player;
        const auto& body = ArenaHooks::Instance().PlayerCharacter;
        return body ? dynamic_cast<Unit*>(body(*run.Info)) : nullptr;
    };
    ArenaHooks& hooks = ArenaHooks::Instance();
    hooks.Explode = [](Unit* from, const ExplodingEffect& effect, zv::Vec2 position, int damage,
                       float accuracy, float crit_chance, float crit_damage, const BurningData* burning_data,
                       bool is_healing) {
        Explode(from, effect, position, damage, accuracy, crit_chance, crit_damage, burning_data, is_healing,
                {});
    };
    hooks.SpawnSpecialProjectile = [](Unit* from, Unit* origin, const ProjectilesOnHit& projectiles,
                                      EntitySpawnerManager* spawner, float direction) -> HitBox* {
        // Without weapon data there are no firing stats to launch from. The caller gets the shot's
        // hit box, or null when no shot came out.
        if (!projectiles.WeaponData) return nullptr;
        Projectile* shot = ManageSpecialSpawnProjectile(from, origin, *projectiles.WeaponData,
                                                        projectiles.AutoTargetEnemy, spawner, direction);
        return shot ? shot->GetHitBox() : nullptr;
    };
}

void ProjectileLauncher::Uninstall() {
    // The service's slots are cleared as a whole, but of the hooks only the two that Install
    // filled are emptied; other ArenaHooks entries stay as they are.
    WeaponService::Arena() = {};
    ArenaHooks& hooks = ArenaHooks::Instance();
    hooks.Explode = nullptr;
    hooks.SpawnSpecialProjectile = nullptr;
}

void ProjectileLauncher::Explode(Unit* unit, const ExplodingEffect& effect, zv::Vec2 pos, int damage,
                                 float accuracy, float crit_chance, float cirt_damage,
                                 const ::BurningData* burningData, bool is_healing,
                                 std::span<Unit* const> ignoredObject) {
    ProjectilesPool* pool = ProjectilesPool::Instance();
    PlayerExplosion* blast = pool ? pool->DequeueExplosion() : nullptr;
    if (!blast) return;
    blast->CachedTransform->SetPosition({pos, 0});
    blast->SoundDBMod = effect.SoundDBMod;
    blast->SetDamage(unit, damage, accuracy, crit_chance, cirt_damage, burningData, is_healing,
                     ignoredObject);
    // Smoke grows with the blast: a Scale of 1.5 on a BaseSmokeAmount of 20 asks for 30.
    blast->SetSmokeAmount(
        ExtensionsStatic::FloatToInt(effect.Scale * static_cast<float>(effect.BaseSmokeAmount)));
    if (unit && unit->IsPlayerCharacter())
        blast->SetArea(ArenaHooks::Instance().PlayerRunOf(unit), effect.Scale);
    else
        // A pooled blast keeps no size from its last use: other sources blast at the template's.
        blast->SetArea(nullptr, 1.0f);
    blast->GoOff();
}

Projectile* ProjectileLauncher::SpawnProjectile(float rotation, const RangedWeaponStats& weapon_stats,
                                                zv::Vec2 pos, zv::Vec2 knock_direction,
                                                std::span<Effect* const> effects, Unit* unit,
                                                bool fromStructure) {
    ProjectilesPool* pool = ProjectilesPool::Instance();
    if (!pool) return nullptr;
    zv::PrefabId templ = weapon_stats.CachedProjectileScene();
    // The path is resolved on the first shot and the id kept with the stats, so later shots skip
    // the lookup once a template is found. A template that is still none means the pool's default
    // shot, in DequeueProjectile and InitData alike.
    if (!templ && !weapon_stats.ProjectileTemplatePath.empty()) {
        templ = ProjectileTemplate::Ensure(weapon_stats.ProjectileTemplatePath);
        weapon_stats.CacheProjectileScene(templ);
    }
    Projectile* shot = pool->DequeueProjectile(templ);
    if (!shot) return nullptr;
    shot->CachedTransform->SetLocalRotationZ(rotation);
    auto* player = dynamic_cast<PlayerProjectile*>(shot);
    if (player) player->WeaponStats = weapon_stats;
    // Degrees to a unit vector, times the speed: rotation 90 at a ProjectileSpeed of 1000 flies at
    // about (0, 1000).
    const float r = rotation * zv::DEG2RAD;
    const zv::Vec2 velocity =
        zv::Vec2{std::cos(r), std::sin(r)} * static_cast<float>(weapon_stats.ProjectileSpeed);
    // The null owner leaves VanishWithOwner nothing to tie the shot to; the shooter is credited
    // through SetFrom below instead.
    shot->InitData(velocity, pos, templ, nullptr);
    if (player) player->SetEffect(ArenaHooks::Instance().PlayerRunOf(unit), effects);
    shot->SetKnockbackVector(knock_direction, static_cast<float>(weapon_stats.knockback));
    shot->SetEffectScale(weapon_stats.effectScale);
    shot->SetDamage(weapon_stats.damage, weapon_stats.accuracy, weapon_stats.critChance,
                    weapon_stats.critDamage, &weapon_stats.BurningData, weapon_stats.IsHealing);
    shot->SetFrom(unit, fromStructure);
    return shot;
}

Projectile* ProjectileLauncher::ManageSpecialSpawnProjectile(Unit* from, Unit* entity_from,
                                                             const RangedWeaponStats& p_weapon_stats,
                                                             bool auto_target_enemy,
                                                             EntitySpawnerManager* entitySpawner,
                                                             float p_direction) {
    // The shot starts at entity_from, while from is credited with its hits; the two may be
    // different units.
    if (!entity_from || !entity_from->CachedTransform) return nullptr;
    const zv::Vec2 p = entity_from->CachedTransform->Position().XY();
    if (!p_weapon_stats.ShootingSoundPaths.empty())
        if (AudioManager* audio = AudioManager::Instance())
            if (auto clip =
                    std::dynamic_pointer_cast<zv::AudioClip>(p_weapon_stats.GetRandomShootAudioClip()))
                audio->Play(std::move(clip), p, 0, 0.2f, false);
    // A p_direction of 0 stands for none given and draws a random angle; other values are radians,
    // so 1.5708 becomes about 90 degrees.
    float direction = p_direction != 0 ? p_direction * 57.29578f
                                       : static_cast<float>(zv::Random::Global().Range(-180, 180));
    // A found enemy overrides the angle above: from (0, 0), an enemy at (3, 3) gives 45 degrees.
    // With no spawner or no enemy the earlier angle stands.
    if (auto_target_enemy && entitySpawner)
        if (const zv::Transform* enemy = entitySpawner->GetRandEnemy(entity_from->CachedTransform)) {
            const zv::Vec2 d = enemy->Position().XY() - p;
            direction = std::atan2(d.y, d.x) * zv::RAD2DEG;
        }
    const zv::Vec2 knock = Turned({1, 1}, direction);
    return SpawnProjectile(direction, p_weapon_stats, p, knock, {}, from, false);
}
