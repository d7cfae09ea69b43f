#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace zv {
class Transform;
}

class Unit;

// Everything that lives in the arena. Arena objects are never ticked by the engine: their
// owners (the spawner, a player character for its weapons) call OnUpdate and OnFixUpdate in
// their own loop order.
class Entity : public zv::Component {
public:
    // Set by Die, cleared by Init.
    bool IsDead = false;
    // The object's own transform, taken at creation; every position read goes through it.
    zv::Transform* CachedTransform = nullptr;
    // True once the creation step has run.
    bool InitSuccess = false;

    // Every spawn, also of a pooled instance: alive again and active.
    virtual void Init();
    virtual void OnUpdate() {}
    virtual void OnFixUpdate() {}
    // After a damaging hit has been handled.
    virtual void OnHurt() {}
    // The death animation's end: the object is switched off.
    virtual void DeathAniamtionFinished();
    virtual void DeactivateBurningSpread() {}
    // An animation state reported its end (AnimationStateRelay).
    virtual void OnAnimationFinished(std::string_view name) { (void)name; }
    // Marks the entity dead. isClearUp: the game removes it (culling, limits, clean-up)
    // rather than killing it. An entity that is already dead ignores a further Die:
    // overrides start with `if (IsDead) return;` so their death runs once.
    virtual void Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp);

protected:
    // The creation step, once per instance.
    void Awake() override;
};
