/*
 * Runs a charge in stages driven by the physics step, animation events and a timer. OnFixUpdate
 * starts the animation once the cooldown is over and the player is in range; StartShoot fixes the
 * direction and holds the monster still; Shoot releases it with its movement locked; EndCharge
 * lifts the lock when the timer fires.
 */
#include "game/arena/attacks/ChargingAttackBehavior.h"

#include "engine/anim/Armature.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/arena/Unit.h"

void ChargingAttackBehavior::Init(Unit* parent) {
    Behavior::Init(parent);
    // A pooled monster's charge from its last life ends with it.
    zv::Timers::Instance().Cancel(m_ChargeTimer);
    m_CurrentCD = GetCD();
}

// The timer's callback captures this, so it must not outlive the behaviour. It was started with
// this as its owner, which lets CancelAll find it.
void ChargingAttackBehavior::OnDestroy() {
    zv::Timers::Instance().CancelAll(this);
}

void ChargingAttackBehavior::OnFixUpdate() {
    m_CurrentCD = CountDown(m_CurrentCD, zv::Time::DeltaTime());
    if (m_CurrentCD > 0 || !PlayerInRange(MinRange, MaxRange)) return;
    StartAttackAnimation(AttackAnimSpeed);
    // The charge's own time is added to the next cooldown.
    m_CurrentCD = GetCD() + ChargeDuration * 60.0f;
}

void ChargingAttackBehavior::StartShoot() {
    if (!m_Parent) return;
    zv::Vec2 target;
    if (!PlayerPosition(target)) target = UnitPosition();
    if (TargetType == ::TargetType::RAND_POINT_AROUND_PLAYER) {
        zv::Random& random = zv::Random::Global();
        const float range = static_cast<float>(MaxRange);
        // With a MaxRange of 300, x shifts by -60 to 150 and y by -150 to 150.
        const float x = random.Range(-0.2f * range, 0.5f * range);
        const float y = random.Range(-0.5f * range, 0.5f * range);
        target += zv::Vec2{x, y};
    }
    // Kept until Shoot, so a player who moves during the wind-up does not change the course.
    m_ChargeDirection = target - UnitPosition();
    m_Parent->CanMove = false;
}

void ChargingAttackBehavior::Shoot() {
    if (!m_Parent || m_Parent->IsDead) return;
    m_Parent->CanMove = true;
    m_Parent->MoveLocked = true;
    m_Parent->BonusSpeed = static_cast<int>(ChargeSpeed);
    m_Parent->CurrentMovement = m_ChargeDirection;
    zv::Timers& timers = zv::Timers::Instance();
    timers.Cancel(m_ChargeTimer);
    m_ChargeTimer = timers.After(
        ChargeDuration, [this] { EndCharge(); }, this);
}

void ChargingAttackBehavior::EndCharge() {
    if (!m_Parent) return;
    m_Parent->MoveLocked = false;
    m_Parent->BonusSpeed = 0;
    if (zv::Armature* armature = m_Parent->SkeletonAniamtion)
        armature->SetTimeScale(m_Parent->IdlePlaybackSpeed);
}

void ChargingAttackBehavior::AnimationFinished(std::string_view anim_name) {
    if (anim_name != "Shoot" || !m_Parent) return;
    if (zv::Armature* armature = m_Parent->SkeletonAniamtion)
        armature->SetTimeScale(armature->TimeScale() * 2.0f);
}
