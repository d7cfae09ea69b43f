#pragma once
#include <memory>

#include "game/rules/effects/Effect.h"
#include "game/rules/weapons/RangedWeaponStats.h"

// Projectiles fired by a run rule (on a monster's death, the periodic volley): joins the
// list under Key; value projectiles per entry.
class ProjectileEffect : public Effect {
public:
    std::string GetID() const override { return "projectile"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    std::unique_ptr<RangedWeaponStats> WeaponStats;
    bool AutoTargetEnemy = false;

    void Describe(zv::GraphReader& r);

    // value; the built damage and bounces + 1; the template's scaling-stat icons.
    static std::vector<std::string> ProjectileArgs(const RunData* rundata, int value,
                                                   const RangedWeaponStats* stats);
};
