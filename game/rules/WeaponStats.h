#pragma once

// Live stats of one weapon. The life-steal roll of a hit reads lifeSteal.
class WeaponStats {
public:
    virtual ~WeaponStats() = default;

    // Chance in 0..1 that a hit heals its owner by 1.
    float lifeSteal = 0.0f;
};
