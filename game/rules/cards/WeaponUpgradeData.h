#pragma once
#include <vector>

#include "game/rules/cards/UpgradeData.h"
#include "game/rules/run/ScalingStat.h"

// An upgrade level of a weapon card: its effects plus the stat deltas every bought level
// adds to the local player's live weapon stats.
class WeaponUpgradeData : public UpgradeData {
public:
    int CoolDown = 0;
    int Damage = 0;
    float Accuracy = 0.0f;
    float CritChance = 0.0f;
    float CritDamage = 0.0f;
    int MinRange = 0;
    int MaxRange = 0;
    int Knockback = 0;
    float LifeSteal = 0.0f;
    std::vector<ScalingStat> ScalingStats;

    void Describe(zv::GraphReader& r);
};
