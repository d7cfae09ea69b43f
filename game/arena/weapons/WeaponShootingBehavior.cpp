/*
 * Plays at most one move and one turn of the weapon's sprite at a time. Starting a step only
 * records its start, end and timing in a track; Advance then sets the pose from them, turn before
 * move, and reports a finished move through OnMoveDone, from which a derived behaviour can chain
 * the next step.
 */
#include "game/arena/weapons/WeaponShootingBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/arena/weapons/WeaponBase.h"

void WeaponShootingBehavior::Init(WeaponBase* weapon) {
    (void)weapon;
}

void WeaponShootingBehavior::DoMoveAnimation(zv::Vec2 end, float duration, int call, zv::Ease ease) {
    m_EndPos = end;
    if (!m_SpriteTrans) return;
    const zv::Vec3 at = m_SpriteTrans->LocalPosition();
    m_Move = Track{true, {at.x, at.y}, {end.x, end.y}, 0, duration, ease, call};
}

void WeaponShootingBehavior::DoRotationAnimation(zv::Vec3 end, float duration, zv::Ease ease) {
    m_EndAngle = end;
    if (!m_SpriteTrans) return;
    const float from = m_SpriteTrans->LocalRotationZ();
    float delta = end.z - from;
    // Brings the difference into -180..180: from 170 to -170 the -340 becomes 20, so the sprite
    // turns on to 190 instead of swinging back.
    while (delta > 180.0f)
        delta -= 360.0f;
    while (delta <= -180.0f)
        delta += 360.0f;
    m_Turn = Track{true, {from, 0}, {from + delta, 0}, 0, duration, ease, 0};
}

float WeaponShootingBehavior::Step(Track& t, float dt) {
    t.Time += dt;
    // A duration of zero or less finishes on the first tick and never reaches the division below.
    if (t.Duration <= 0 || t.Time >= t.Duration) return 1.0f;
    return zv::ApplyEase(t.EaseType, t.Time / t.Duration);
}

void WeaponShootingBehavior::Advance(float dt) {
    if (!m_SpriteTrans) return;
    if (m_Turn.Active) {
        const float k = Step(m_Turn, dt);
        m_SpriteTrans->SetLocalRotationZ(m_Turn.From[0] + (m_Turn.To[0] - m_Turn.From[0]) * k);
        if (k >= 1.0f && m_Turn.Time >= m_Turn.Duration) m_Turn.Active = false;
    }
    if (m_Move.Active) {
        const float k = Step(m_Move, dt);
        const float z = m_SpriteTrans->LocalPosition().z;
        m_SpriteTrans->SetLocalPosition({m_Move.From[0] + (m_Move.To[0] - m_Move.From[0]) * k,
                                         m_Move.From[1] + (m_Move.To[1] - m_Move.From[1]) * k, z});
        if (m_Move.Time >= m_Move.Duration) {
            // Cleared before the callback, since clearing afterwards would cancel a move that
            // OnMoveDone starts in this same track.
            m_Move.Active = false;
            // The next step may start a move of its own.
            OnMoveDone(m_Move.Call);
        }
    }
}

void WeaponShootingBehavior::StopAnimations() {
    m_Move.Active = false;
    m_Turn.Active = false;
}
