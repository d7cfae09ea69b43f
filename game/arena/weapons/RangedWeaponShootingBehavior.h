#pragma once
#include "game/arena/weapons/WeaponShootingBehavior.h"
#include "game/rules/weapons/ShootingData.h"

class RangeWeapon;

// A ranged weapon's attack: the fan of shots within the spread, then the sprite's recoil
// back and forth; the weapon is busy for the two recoil moves.
class RangedWeaponShootingBehavior : public WeaponShootingBehavior {
public:
    RangeWeapon* Parent = nullptr;
    RangedShootingData m_ShootingData;

    void Init(WeaponBase* weapon) override;
    void Shoot(float distance) override;
    void ShootProjectile(float angle, zv::Vec2 knockback);

protected:
    void OnMoveDone(int call) override;

private:
    zv::Vec2 m_Rest;
};
