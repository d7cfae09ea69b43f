#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "game/frame/CardType.h"
#include "game/rules/effects/BurningData.h"

class PlayerController;
class RunData;
class ScalingStat;
class SuitCardEffect;
class WeaponStats;

// What a description shows of a weapon template once it is built for a participant.
struct WeaponStatsText {
    int damage = 0;
    int Bounce = 0;
    int NbProjectiles = 0;
    // Frames between attacks.
    int coolDown = 0;
    // The scaling-stat icons of the template.
    std::string ScalingIcons;
};

// The arena's bodies, the spawner, the in-run HUD and the weapon stat computation sit
// beside or above these rules; they register here how the rules reach them. An empty
// hook does nothing, or gives the fallback its comment names.
class RunHooks {
public:
    // The weapon-stat entries start filled from WeaponService; the others start empty.
    RunHooks();
    static RunHooks& Instance();

    // Heals a participant's body (PlayerController.OnHealingEffect).
    std::function<void(PlayerController*, int value, bool)> HealPlayer;
    // Life steal of an AI participant's body (AIPlayerController.OnLifeStealEffect).
    std::function<void(PlayerController*, int value)> AILifeSteal;
    // The HUD's uncollected-coins label of the local participant (UIPlayerBank.UpdateNoPickCoins).
    std::function<void(int value)> UpdateNoPickCoins;
    // Living monsters known to the game scene's spawner, or nothing outside the game scene.
    std::function<int()> LivingEnemyCount;
    // Whether the match is being fought (Playing or Pause); false when empty.
    std::function<bool()> InFight;

    // The set bonus of a weapon class (the item service's sets), or nullptr.
    std::function<const SuitCardEffect*(CardType)> GetSet;

    // Weapon stat computation, for descriptions. Fallbacks when emptied: "", 0, the record
    // unchanged, and a text with every number 0. DescribeWeaponStats builds a ranged copy
    // (not a structure) when ranged is set, else the base copy of an item explosion.
    std::function<std::string(std::string_view key, float factor)> GetScalingStatsText;
    std::function<float(const RunData*, std::span<const ScalingStat>)> GetScalingStatsValue;
    std::function<BurningData(const RunData*, const BurningData&, bool is_global, bool is_structure)>
        InitBurningData;
    std::function<WeaponStatsText(const RunData*, const WeaponStats&, bool ranged)> DescribeWeaponStats;

    // Drops every hook (tests, process reset).
    void Clear() { *this = RunHooks(); }
};
