#pragma once
#include "game/arena/weapons/WeaponBase.h"

class Projectile;

// A weapon that fires fans of projectiles from its muzzle; its hit box stays off.
class RangeWeapon : public WeaponBase {
public:
    // The live stats seen as ranged stats.
    RangedWeaponStats* RangedStats = nullptr;

    void WeaponEnable(Unit* unit, WeaponCard* card) override;
    void InitWeaponStats(Unit* unit, bool at_wave_begin) override;
    // Ties a fired shot's kills to this weapon when the card has effects.
    void OnProjectileShot(Projectile* projectile);
};
