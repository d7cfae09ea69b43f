#pragma once
#include "game/arena/projectiles/Projectile.h"

// A monster's shot: its damage grows with the run's enemy scaling, and it ends at its first hit.
class EnemyProjectile : public Projectile {
public:
    // value scaled by the local run's "enemy_health" and the endless factor, half to even.
    void SetDamage(int value, float accuracy, float crit_chance, float crit_damage,
                   const ::BurningData* burningData, bool is_healing) override;
    void OnHitBoxHitSomething(Unit* thing_hit) override;

protected:
    void Awake() override;
};
