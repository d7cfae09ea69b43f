#pragma once

class RangedWeaponStats;

// Follow-up projectiles a hit box asks for when it hits: how many, with which live stats
// (not owned; the weapon that armed the box keeps them) and whether they seek an enemy.
class ProjectilesOnHit {
public:
    ProjectilesOnHit() = default;
    ProjectilesOnHit(int number, const RangedWeaponStats* weaponData, bool autoTargetEnemy)
        : Number(number), WeaponData(weaponData), AutoTargetEnemy(autoTargetEnemy) {}

    int Number = 0;
    const RangedWeaponStats* WeaponData = nullptr;
    bool AutoTargetEnemy = false;
};
