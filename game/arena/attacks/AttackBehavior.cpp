/*
 * Holds the cooldown arithmetic, animation start and distance checks that the attack kinds build
 * on, reading positions through the parent unit and the local player reference.
 */
#include "game/arena/attacks/AttackBehavior.h"

#include <algorithm>

#include "engine/anim/Armature.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/arena/Unit.h"

float AttackBehavior::GetCD(float coolDown, int jitter) {
    const float j = static_cast<float>(jitter);
    return zv::Random::Global().Range(std::max(1.0f, coolDown - j), coolDown + j);
}

// Turns seconds into frames: a step of 0.02 s takes off 1.2, so a cooldown of 60 lasts 50 steps.
float AttackBehavior::CountDown(float cd, float stepSeconds) {
    return std::max(0.0f, cd - stepSeconds * 60.0f);
}

void AttackBehavior::StartAttackAnimation(float animSpeed) {
    zv::Armature* armature = m_Parent ? m_Parent->SkeletonAniamtion : nullptr;
    if (!armature) return;
    armature->SetTimeScale(animSpeed);
    armature->Play("Shoot", -1);
}

bool AttackBehavior::PlayerPosition(zv::Vec2& out) const {
    if (!m_LocalPlayerRef) return false;
    out = m_LocalPlayerRef->Position().XY();
    return true;
}

zv::Vec2 AttackBehavior::UnitPosition() const {
    return m_Parent ? m_Parent->Position() : zv::Vec2{};
}

// Without a player the answer is false whatever the range, so attacks that wait on this check hold
// off.
bool AttackBehavior::PlayerInRange(int minRange, int maxRange) const {
    zv::Vec2 p;
    if (!PlayerPosition(p)) return false;
    const float d = (p - UnitPosition()).Length();
    return static_cast<float>(minRange) <= d && d <= static_cast<float>(maxRange);
}
