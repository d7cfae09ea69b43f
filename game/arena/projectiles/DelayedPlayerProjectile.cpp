/*
 * Launches like a plain player shot, then switches the hit box off and draws a random delay, which
 * the updates count down until the box comes on.
 */
#include "game/arena/projectiles/DelayedPlayerProjectile.h"

#include "engine/core/Random.h"
#include "game/arena/HitBox.h"

void DelayedPlayerProjectile::InitData(zv::Vec2 velocity, zv::Vec2 pos, zv::PrefabId templ, Unit* owner) {
    PlayerProjectile::InitData(velocity, pos, templ, owner);
    DisableHitBox();
    m_Delay = zv::Random::Global().Range(0.0f, 3.0f);
}

void DelayedPlayerProjectile::OnUpdate(float deltaTime) {
    if (!m_EnableUpdate) return;
    PlayerProjectile::OnUpdate(deltaTime);
    // A shot switched off in this update stays unarmed in its pool.
    if (m_ToBeDetroy) return;
    // Seconds become frames: a delay of 1.5 runs out after 0.025 seconds of updates.
    m_Delay -= deltaTime * 60.0f;
    HitBox* box = GetHitBox();
    if (m_Delay <= 0 && box && box->ColliderIsDisabled()) box->EnableCollider();
}
