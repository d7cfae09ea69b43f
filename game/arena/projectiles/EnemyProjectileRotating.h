#pragma once
#include "game/arena/projectiles/EnemyProjectile.h"

// A projectile of a monster's ring: a child of the monster's rotating pivot, part of the
// monster's template and never taken from the pool. It moves out along the pivot's x axis to
// its distance and circles with the pivot, which updates it each frame.
class EnemyProjectileRotating : public EnemyProjectile {
public:
    int MinTargetDistance = 100;
    int MaxTargetDistance = 100;
    // Units per second outward.
    int Speed = 100;
    bool DetroyOnHit = false;
    float Damage = 1;
    float DamageIncreaseEachWave = 1;
    float m_ActualTargetDistance = 0;

    void OnUpdate(float deltaTime) override;
    void OnHitBoxHitSomething(Unit* thing_hit) override;

    // Back on the ring for its monster's new life, also after a hit made it vanish.
    void ReviveInRing();

    // Lets the pivots move their riders through this class.
    static void InstallPivotRiders();

protected:
    void OnEnable() override;
};
