#pragma once
#include "game/rules/weapons/ShootingData.h"
#include "game/rules/weapons/WeaponStats.h"

// Stats of a melee weapon: thrusts and sweeps.
class MeleeWeaponStats : public WeaponStats {
public:
    std::unique_ptr<WeaponStats> Clone() const override { return std::make_unique<MeleeWeaponStats>(*this); }

    // The hit box stays on while the weapon returns to rest.
    bool DealDmgOnReturen = false;
    // Sweep and thrust take turns.
    bool AlternateAttackType = false;
    ::MeleeShootingData MeleeShootingData;

    std::string GetDamageText(const WeaponStats& stats) override;
    // Leaves MeleeShootingData initialised from the template.
    std::string GetCooldwonText(const RunData* runData, const WeaponStats& stats, float multiplier) override;

    void Describe(zv::GraphReader& r);
};
