#pragma once
#include "game/rules/NullEffect.h"

// A weapon marker: the property StatName grows by value for every further owned copy of
// the weapon WeaponStackedID.
class WeaponStackEffect : public NullEffect {
public:
    std::string GetID() const override { return "weapon_stack"; }
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override {
        return {Number(value), StatDisplayedName, WeaponStackedName};
    }

    std::string WeaponStackedName;
    std::string WeaponStackedID;
    std::string StatDisplayedName;
    std::string StatName = "Damage";

    void Describe(zv::GraphReader& r);
};
