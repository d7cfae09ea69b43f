/*
 * Runs a shot that slides out along its pivot's x axis and then holds its distance while the pivot
 * turns it. Enabling it sets damage and distance; the pivot's rider callback drives the updates.
 */
#include "game/arena/projectiles/EnemyProjectileRotating.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/arena/HitBox.h"
#include "game/arena/Pivot.h"
#include "game/rules/run/RunData.h"

void EnemyProjectileRotating::OnEnable() {
    const float wave = static_cast<float>(RunData::GameWave);
    // With Damage 1 and an increase of 1, wave 5 gives 6. The fraction is cut off before
    // EnemyProjectile::SetDamage applies the run's scaling.
    SetDamage(static_cast<int>(Damage + DamageIncreaseEachWave * wave), 1, 0, 0, nullptr, false);
    m_ActualTargetDistance =
        static_cast<float>(MaxTargetDistance > MinTargetDistance
                               ? zv::Random::Global().Range(MinTargetDistance, MaxTargetDistance)
                               : MinTargetDistance);
}

void EnemyProjectileRotating::OnUpdate(float deltaTime) {
    zv::Transform& t = GetTransform();
    zv::Vec3 local = t.LocalPosition();
    // The last step may overshoot the distance by less than one step; x is not pulled back.
    if (local.x < m_ActualTargetDistance) local.x += static_cast<float>(Speed) * deltaTime;
    t.SetLocalPosition({local.x, local.y, 0});
}

void EnemyProjectileRotating::OnHitBoxHitSomething(Unit* thing_hit) {
    (void)thing_hit;
    if (DetroyOnHit) SetTobeDisabled();
}

void EnemyProjectileRotating::ReviveInRing() {
    m_ToBeDetroy = false;
    if (HitBox* box = GetHitBox()) {
        box->Active = true;
        box->EnableCollider();
    }
    Owner().SetActive(true);
}

void EnemyProjectileRotating::InstallPivotRiders() {
    // Riders that are not projectiles are ignored; the virtual OnUpdate picks the movement.
    Pivot::SetRiderUpdate([](zv::Component& rider, float deltaTime) {
        if (auto* shot = dynamic_cast<Projectile*>(&rider)) shot->OnUpdate(deltaTime);
    });
}
