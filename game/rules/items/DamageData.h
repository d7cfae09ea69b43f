#pragma once

namespace zv {
class Transform;
}
class WeaponCard;

// One hit as it was dealt: the amount, what dealt it, with which weapon, and whether it was
// a critical hit. A plain value; the causer and the weapon are not owned.
class DamageData {
public:
    float Damage = 0.0f;
    zv::Transform* DamageCauser = nullptr;
    WeaponCard* Weapon = nullptr;
    bool IsCrit = false;
};
