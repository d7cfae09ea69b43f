#pragma once
#include <memory>

#include "game/rules/effects/NullEffect.h"
#include "game/rules/weapons/RangedWeaponStats.h"

// A weapon marker: every hit fires follow-up projectiles with these stats.
class ProjectilesOnHitEffect : public NullEffect {
public:
    std::string GetID() const override { return "weapon_projectiles_on_hit"; }
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;

    std::unique_ptr<RangedWeaponStats> weaponStats;
    bool AutoTargetEnemy = false;

    void Describe(zv::GraphReader& r);
};
