#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/frame/CardType.h"
#include "game/rules/effects/BurningData.h"

class Effect;
class EntitySpawnerManager;
class ExplodingEffect;
class Projectile;
class Unit;
class MeleeWeaponStats;
class RangedWeaponStats;
class RunData;
class ScalingStat;
class WeaponStats;

// Turns a weapon stat template into the live stats one participant's weapon, structure,
// projectile or explosion uses. Holds no run state: every call returns a new record that
// the caller keeps until its owner's stats change, and then builds again.
// A null runData stands for no run: every stat and run value reads 0.
class WeaponService {
public:
    // The smallest maximum range a weapon keeps once the range stat is applied.
    static constexpr int MIN_RANGE = 25;

    // The stat keys a scaling list may name, in icon order, with their icon placeholders.
    static const std::array<std::pair<std::string_view, std::string_view>, 16> ScalingStatText;
    // The placeholder of a scaling stat key, or "" when the key is not one.
    static std::string_view ScalingStatPlaceholder(std::string_view stat);
    // Weapon name -> muzzle flame kind (1 torch flames, 0 ghost flames).
    static const std::map<std::string_view, int> WeaponParticle;

    // The live copy, of the template's kind (a default WeaponStats without one). Bought
    // levels apply only when weapon_id >= 0 and runData is the local participant's.
    // UpLevel is accepted and not used; weapon_class and effects may be null.
    static std::unique_ptr<WeaponStats> InitBaseStats(const RunData* runData, const WeaponStats* from_stats,
                                                      int weapon_id, int UpLevel,
                                                      const std::vector<CardType>* weapon_class,
                                                      const std::vector<Effect*>* effects, bool is_structure);
    static std::unique_ptr<RangedWeaponStats>
    InitRangedStats(const RunData* runData, const RangedWeaponStats* from_stats, int weapon_id, int UpLevel,
                    const std::vector<CardType>* weapon_class, const std::vector<Effect*>* effects,
                    bool is_structure);
    // The same into a record the caller keeps (a projectile's own follow-up stats), so that
    // rebuilding it allocates nothing once its strings and lists have grown.
    static void InitRangedStatsInto(RangedWeaponStats& into, const RunData* runData,
                                    const RangedWeaponStats* from_stats, int weapon_id,
                                    const std::vector<CardType>* weapon_class,
                                    const std::vector<Effect*>* effects, bool is_structure);
    static std::unique_ptr<MeleeWeaponStats>
    InitMeleeStats(const RunData* runData, const MeleeWeaponStats* from_stats, int weapon_id, int UpLevel,
                   const std::vector<CardType>* weapon_class, const std::vector<Effect*>* effects,
                   bool is_structure);

    // Adds the profile's bought upgrade levels of the weapon card numbered weapon_id.
    static void SetWeaponUpgradeData(WeaponStats& new_stats, int weapon_id);
    // A weapon's (or, with is_global, the run's own) burning with the run's bonuses folded in.
    static ::BurningData InitBurningData(const RunData* runData, const ::BurningData& base_buring_data,
                                         bool is_global, bool is_structure);
    // The sum of stat times scale over the list.
    static float GetScalingStatsValue(const RunData* runData, std::span<const ScalingStat> list);

    // "<color=white>" + each entry as its percent and placeholder + "</color>".
    static std::string GetScalingStatsIcons(std::span<const ScalingStat> list);
    // The stat's placeholder, after its percent in white when scaling is not 1.
    static std::string GetScalingStatsText(std::string_view stat, float scaling);

    // Attacks put into the arena on behalf of any caller: an area blast from the explosion
    // pool, one pooled projectile with its own copy of the firing stats and effects, and a
    // projectile no weapon aims (follow-up shots, timed extra shots, shots of kill effects)
    // in the given direction (radians; 0 draws one), or at a random other monster with
    // auto_target_enemy. The arena's projectile pool does the work (the rules cannot name
    // the arena); until it is there nothing is put into the arena and none is returned.
    // rotation is the shot's angle in degrees about the view axis. A source or shooter
    // that is a player character sizes the blast and builds the follow-ups from its run.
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

    // Where the three calls above go; the projectile pool fills it.
    struct ArenaSide {
        std::function<void(Unit*, const ExplodingEffect&, zv::Vec2, int, float, float, float,
                           const ::BurningData*, bool, std::span<Unit* const>)>
            Explode;
        std::function<Projectile*(float, const RangedWeaponStats&, zv::Vec2, zv::Vec2,
                                  std::span<Effect* const>, Unit*, bool)>
            SpawnProjectile;
        std::function<Projectile*(Unit*, Unit*, const RangedWeaponStats&, bool, EntitySpawnerManager*, float)>
            ManageSpecialSpawnProjectile;
        // The arena body of a participant; none before the game scene makes it.
        std::function<Unit*(const RunData&)> PlayerBody;
    };
    static ArenaSide& Arena();
    static Unit* PlayerBody(const RunData& run) {
        return Arena().PlayerBody ? Arena().PlayerBody(run) : nullptr;
    }

private:
    // Steps shared by every kind, on a copy already made from the template; rangeShare is
    // the part of the range stat the kind's reach takes.
    static void BuildBase(WeaponStats& copy, const RunData* runData, int weapon_id,
                          const std::vector<CardType>* weapon_class, const std::vector<Effect*>* effects,
                          bool is_structure, float rangeShare = 1.0f);
};
