#pragma once
#include "game/arena/weapons/WeaponBase.h"
#include "game/rules/weapons/AttackType.h"

class MeleeWeaponStats;

// A weapon that attacks with its own sprite: a thrust stabs straight out to its range and
// back, a sweep swings through an arc in front of the character. Its hit box is on only
// while the blade is out.
class MeleeWeapon : public WeaponBase {
public:
    // The live stats seen as melee stats.
    MeleeWeaponStats* MeleeStats = nullptr;
    // The kind of the next attack.
    AttackType NextAttackType = AttackType::THRUST;

    void WeaponEnable(Unit* unit, WeaponCard* card) override;
    void InitWeaponStats(Unit* unit, bool at_wave_begin) override;
    // A sweep starts only within the range; a thrust also up to 50 beyond it.
    int GetMaxRange() const override;
    void Shoot() override;
    static int GetSweepRange(float distance) { return static_cast<int>(distance); }
};
