#pragma once
#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/frame/CardType.h"
#include "game/rules/effects/BurningData.h"

class Effect;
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

private:
    // Steps shared by every kind, on a copy already made from the template; rangeShare is
    // the part of the range stat the kind's reach takes.
    static void BuildBase(WeaponStats& copy, const RunData* runData, int weapon_id,
                          const std::vector<CardType>* weapon_class, const std::vector<Effect*>* effects,
                          bool is_structure, float rangeShare = 1.0f);
};
