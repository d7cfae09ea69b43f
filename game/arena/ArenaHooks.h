#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/arena/HitType.h"
#include "game/arena/MatchState.h"

namespace zv {
class Scene;
}

class BurningData;
class Effect;
class Entity;
class UserInfo;
class EntitySpawnerManager;
class ExplodingEffect;
class HitBox;
class ProjectilesOnHit;
class RunData;
class Unit;
class UnitStats;

// What the units reach of the game scene's other services: the run flow, the camera, the
// projectile pool and the in-run screens fill these slots when they start (the screens and
// the run flow stand above the arena and cannot be named here). An empty slot does nothing,
// or gives the fallback its comment names.
class ArenaHooks {
public:
    static ArenaHooks& Instance();

    // The run's phase (the run flow's match state). Every change raises the event hub's
    // match-state event with the new value and whether the phase left was Pause, then stores it.
    MatchState GetMatchState() const { return m_MatchState; }
    void SetMatchState(MatchState state);

    // The game scene's spawner; none outside the game scene.
    std::function<EntitySpawnerManager*()> GetSpawner;
    // The local player character; none before the game scene makes it.
    std::function<Unit*()> LocalPlayer;
    // Seconds elapsed on the wave timer, truncated; 0 when empty.
    std::function<int()> GetCurrentTime;

    // Receivers of every unit's damage notification, added to it when the unit is made: the
    // hit particles and the floating combat texts.
    using TookDamageHandler = std::function<void(
        Unit* unit, int value, zv::Vec3 knockback_direction, float knockback_amount, bool is_crit,
        bool is_miss, bool is_dodge, bool is_protected, float effect_scale, HitType hitType)>;
    TookDamageHandler HitParticles;
    TookDamageHandler FloatingTexts;
    // Puts the life bar of the asset key an actor template names over the unit just made.
    std::function<void(Unit& unit, std::string_view asset)> AttachLifeBar;

    // The camera's first-sighting focus on a new unit kind.
    std::function<void(zv::Vec2 position, UnitStats* stats)> FocusNewUnit;

    // An explosion put into the arena by an exploding hit (no units ignored).
    std::function<void(Unit* from, const ExplodingEffect& effect, zv::Vec2 position, int damage,
                       float accuracy, float crit_chance, float crit_damage, const BurningData* burning_data,
                       bool is_healing)>
        Explode;
    // One follow-up projectile of a hit, fired from `origin`; returns the projectile's hit box
    // (whose ignore list the hit then sets), or none.
    std::function<HitBox*(Unit* from, Unit* origin, const ProjectilesOnHit& projectiles,
                          EntitySpawnerManager* spawner, float direction)>
        SpawnSpecialProjectile;

    // The spawner's reach into the run flow. A wave's empty cache scene of that name (none:
    // the spawner keeps the wave's instances in the active scene).
    std::function<zv::Scene*(std::string_view name)> CreateCacheScene;
    // A structure's cooldown after the run's reductions (none: unchanged).
    std::function<float(float cooldown, const std::vector<Effect*>& reductions)> ApplyCooldownReduction;
    // The arena body of a roster entry, ticked by the spawner after every other unit.
    std::function<Entity*(UserInfo& player)> PlayerCharacter;
    // Live mode's shrinking safe circle: whether it holds a point, and a random point in it.
    std::function<bool(zv::Vec2 point)> IsInLiveModeCircleArea;
    std::function<zv::Vec2()> GetRandPosInLiveModeCircleArea;

    // The run of a player character (local or AI); none for any other unit. When empty, a
    // PlayerController answers with its own run, and other player characters are looked for
    // in the roster through PlayerCharacter.
    std::function<RunData*(const Unit* unit)> RunDataOf;
    RunData* PlayerRunOf(const Unit* unit) const;
    // A player character that no local player steers.
    static bool IsAIPlayer(const Unit* unit);

    // Drops every slot and puts the match state back to Finish (tests, the game scene's end).
    void Clear();

private:
    MatchState m_MatchState = MatchState::Finish;
};
