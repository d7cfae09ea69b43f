/*
 * Plays a melee attack as a chain of timed sprite moves. Shoot records the rest position, marks
 * the weapon as shooting and starts the wind-up; each finished move then reaches OnMoveDone, which
 * switches the hit box and starts the next one. The last step releases the weapon, and until then
 * WeaponBase neither counts down its cooldown nor picks a new target.
 */
#include "game/arena/weapons/MeleeWeaponShootingBehavior.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/weapons/MeleeWeapon.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/weapons/MeleeWeaponStats.h"

namespace {
// Passed with each move and handed back to OnMoveDone, so the number alone says which attack is
// running and how far it is.
enum Step {
    THRUST_WOUND = 1,
    THRUST_OUT,
    THRUST_BACK,
    SWEEP_WOUND = 11,
    SWEEP_FRONT,
    SWEEP_SIDE,
    SWEEP_BACK
};
}

void MeleeWeaponShootingBehavior::Init(WeaponBase* weapon) {
    Parent = dynamic_cast<MeleeWeapon*>(weapon);
    if (weapon)
        if (zv::SpriteRenderer* sprite = weapon->weaponSprite.Get()) m_SpriteTrans = &sprite->GetTransform();
}

// The upper limit wins over the minimum: with maxRange 400 a target at 100 gives 250 and one at
// 500 gives 400, while maxRange 200 gives 200 at every distance.
float MeleeWeaponShootingBehavior::SweepDistance(int maxRange, float distance) {
    return std::min(static_cast<float>(maxRange), std::max(static_cast<float>(MIN_SWEEP_DISTANCE), distance));
}

bool MeleeWeaponShootingBehavior::DealsDamageOnReturn() const {
    return Parent && Parent->MeleeStats && Parent->MeleeStats->DealDmgOnReturen;
}

void MeleeWeaponShootingBehavior::Shoot(float distance) {
    // Leaves before SetShooting, since without a first move no last step would come to clear the
    // busy state.
    if (!Parent || !Parent->MeleeStats || !Parent->Card || !Parent->Card->Stats) return;
    // All moves are relative to this position, and the last one returns to it.
    m_Rest = m_SpriteTrans ? m_SpriteTrans->LocalPosition().XY() : zv::Vec2{};
    m_ShootingData.Init(Parent->Run(), *Parent->Card->Stats, true);
    Parent->SetShooting(true);
    if (Parent->NextAttackType == AttackType::THRUST)
        Thrust();
    else
        Sweep(distance);
}

void MeleeWeaponShootingBehavior::Thrust() {
    const MeleeWeaponStats& live = *Parent->MeleeStats;
    DoMoveAnimation({m_Rest.x - static_cast<float>(live.Recoil), m_Rest.y}, live.RecoilDuration, THRUST_WOUND,
                    zv::Ease::OutExpo);
}

void MeleeWeaponShootingBehavior::Sweep(float distance) {
    const MeleeWeaponStats& live = *Parent->MeleeStats;
    m_SweepDistance = SweepDistance(live.maxRange, distance);
    // Must follow the Init in Shoot and precede the swing, whose two halves are timed from the
    // adjusted duration.
    m_ShootingData.UpdateAttackDuration(m_SweepDistance);
    const float h = m_SweepDistance / 2.0f;
    // The swing mirrors with the sprite: a character aiming left swings the other way.
    const zv::SpriteRenderer* sprite = Parent->weaponSprite.Get();
    // Unflipped with distance 300, side is -1: the wind-up goes to y -150 at -162 degrees, and the
    // swing ends at y +150 and +162 degrees.
    const float side = sprite && sprite->FlipY() ? 1.0f : -1.0f;
    m_EndAngle = -side * SWEEP_ANGLE;
    m_EndOffset = -side * h;
    // Rotation and move share one duration, but only the move carries a step number, so it alone
    // drives the chain.
    DoRotationAnimation({0, 0, side * SWEEP_ANGLE}, live.RecoilDuration, zv::Ease::OutExpo);
    DoMoveAnimation({m_Rest.x - static_cast<float>(live.Recoil), m_Rest.y + side * h}, live.RecoilDuration,
                    SWEEP_WOUND, zv::Ease::OutExpo);
}

void MeleeWeaponShootingBehavior::OnMoveDone(int call) {
    if (!Parent || !Parent->MeleeStats) return;
    const MeleeWeaponStats& live = *Parent->MeleeStats;
    const float R = static_cast<float>(live.Recoil);
    const float Tb = m_ShootingData.BackDuration;
    const bool onReturn = DealsDamageOnReturn();
    switch (call) {
    case THRUST_WOUND:
        Parent->PlayShootSound();
        Parent->EnableHitbox();
        DoMoveAnimation({m_Rest.x + static_cast<float>(live.maxRange), m_Rest.y},
                        m_ShootingData.AttackDuration / 2.0f, THRUST_OUT, zv::Ease::OutExpo);
        break;
    case THRUST_OUT:
        if (!onReturn) Parent->DisableHitbox();
        DoMoveAnimation(m_Rest, Tb, THRUST_BACK, zv::Ease::OutExpo);
        break;
    case SWEEP_WOUND: {
        // Two legs of a quarter each make the swing last half the attack duration, as long as a
        // thrust's way out.
        const float q = m_ShootingData.AttackDuration / 4.0f;
        Parent->PlayShootSound();
        Parent->EnableHitbox();
        DoRotationAnimation({0, 0, 0}, q, zv::Ease::Linear);
        // The front point lies at three quarters of the distance: 300 reaches 225 past the rest
        // position.
        DoMoveAnimation(
            {m_Rest.x + 0.75f * static_cast<float>(MeleeWeapon::GetSweepRange(m_SweepDistance)), m_Rest.y}, q,
            SWEEP_FRONT, zv::Ease::Linear);
        break;
    }
    case SWEEP_FRONT: {
        const float q = m_ShootingData.AttackDuration / 4.0f;
        DoRotationAnimation({0, 0, m_EndAngle}, q, zv::Ease::Linear);
        DoMoveAnimation({m_Rest.x - R, m_Rest.y + m_EndOffset}, q, SWEEP_SIDE, zv::Ease::Linear);
        break;
    }
    case SWEEP_SIDE:
        if (!onReturn) Parent->DisableHitbox();
        DoRotationAnimation({0, 0, 0}, Tb, zv::Ease::OutExpo);
        DoMoveAnimation(m_Rest, Tb, SWEEP_BACK, zv::Ease::OutExpo);
        break;
    case THRUST_BACK:
    case SWEEP_BACK:
        if (onReturn) Parent->DisableHitbox();
        // Lets the cooldown run and targets be chosen again.
        Parent->SetShooting(false);
        break;
    default:
        break;
    }
}
