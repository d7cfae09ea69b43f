#pragma once
#include "game/rules/effects/NullEffect.h"

struct WeaponStatProperty;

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

    // Logs a StatName that names no weapon property, and resolves it.
    void CheckKeys(std::string_view where) const override;
    // The weapon property StatName names, looked up once; nullptr when it names none.
    const WeaponStatProperty* StatProperty() const;

    void Describe(zv::GraphReader& r);

private:
    mutable const WeaponStatProperty* m_StatProperty = nullptr;
    mutable bool m_StatResolved = false;
};
