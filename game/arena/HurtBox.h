#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerReceiver2D.h"

namespace zv {
class Collider2D;
}

class Unit;

// The receiving side of a hit: a trigger collider on a unit or one of its children. A
// collider entering it whose object carries a HitBox hands that box to the unit, once per
// entry; other colliders are ignored.
class HurtBox : public zv::Component, public zv::TriggerReceiver2D {
public:
    // The first unit on the object or above it, taken at creation.
    Unit* m_Parent = nullptr;

    zv::Collider2D* Collider();
    bool ColliderIsDisable();
    void EnableCollider();
    void DisableCollider();

    void OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) override;

protected:
    void Awake() override;

private:
    zv::Ref<zv::Collider2D> m_Collider;
};
