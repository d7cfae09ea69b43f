#pragma once
#include "game/rules/WeaponStats.h"

// Stats of a melee weapon.
class MeleeWeaponStats : public WeaponStats {
public:
    void Describe(zv::GraphReader& r) { WeaponStats::Describe(r); }
};
