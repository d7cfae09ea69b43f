#pragma once
#include "game/rules/WeaponStats.h"

// Stats of a ranged weapon, a structure or a spawned projectile.
class RangedWeaponStats : public WeaponStats {
public:
    void Describe(zv::GraphReader& r) { WeaponStats::Describe(r); }
};
