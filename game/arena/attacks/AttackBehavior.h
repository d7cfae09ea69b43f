#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "game/arena/Behavior.h"

// How a monster attacks: counts its cooldown in the monster's physics step, starts the
// "Shoot" animation when it may attack and strikes on the animation's frame events, which
// the monster hands on. The base never attacks.
class AttackBehavior : public Behavior {
public:
    // A cooldown with jitter j around c: uniform from max(1, c - j) to c + j, in frames.
    static float GetCD(float coolDown, int jitter);
    // Cooldowns count frames at 60 per second and never go below 0.
    static float CountDown(float cd, float stepSeconds);

    // An attack animation is under way.
    bool m_IsShooting = false;

    virtual void OnFixUpdate() {}
    virtual void StartShoot() {}
    virtual void AnimationFinished(std::string_view anim_name) { (void)anim_name; }
    virtual void Shoot() {}

protected:
    // The monster's "Shoot" animation at this time scale.
    void StartAttackAnimation(float animSpeed);
    // The local player character's position; false without one.
    bool PlayerPosition(zv::Vec2& out) const;
    zv::Vec2 UnitPosition() const;
    // Whether the player stands min to max away from the monster (both included).
    bool PlayerInRange(int minRange, int maxRange) const;
};
