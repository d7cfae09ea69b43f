#pragma once
#include "game/arena/weapons/WeaponShootingBehavior.h"
#include "game/rules/weapons/ShootingData.h"

class MeleeWeapon;

// A melee weapon's attack. A thrust winds up, stabs out to the full live range and comes
// back; a sweep winds up to one side, swings through the front to the other side over a
// reach set by the target's distance and returns. The hit box is on from the stab or the
// swing until the return starts, or until it ends when the stats deal damage on return.
class MeleeWeaponShootingBehavior : public WeaponShootingBehavior {
public:
    static constexpr int MIN_SWEEP_DISTANCE = 250;
    static constexpr float SWEEP_ANGLE = 162.0f;

    MeleeWeapon* Parent = nullptr;
    MeleeShootingData m_ShootingData;

    void Init(WeaponBase* weapon) override;
    void Shoot(float distance) override;

    // The sweep's distance D for a target at distance (the forward reach is 0.75 D).
    static float SweepDistance(int maxRange, float distance);

protected:
    void OnMoveDone(int call) override;

private:
    void Thrust();
    void Sweep(float distance);
    bool DealsDamageOnReturn() const;

    zv::Vec2 m_Rest;
    float m_SweepDistance = 0;
    float m_EndAngle = 0;
    float m_EndOffset = 0;
};
