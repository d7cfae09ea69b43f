#pragma once
#include <string_view>

#include "game/arena/Behavior.h"

// How a monster attacks: counts its cooldown in the monster's physics step, starts the
// "Shoot" animation when it may attack and strikes on the animation's frame events, which
// the monster hands on. The base never attacks.
class AttackBehavior : public Behavior {
public:
    // An attack animation is under way.
    bool m_IsShooting = false;

    virtual void OnFixUpdate() {}
    virtual void StartShoot() {}
    virtual void AnimationFinished(std::string_view anim_name) { (void)anim_name; }
    virtual void Shoot() {}
};
