#include "game/arena/weapons/TargetList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/arena/HurtBox.h"

Unit* TargetList::UnitOf(zv::Collider2D* collider) {
    if (!collider) return nullptr;
    const HurtBox* hurt = collider->Owner().GetComponent<HurtBox>();
    if (hurt && hurt->m_Parent) return hurt->m_Parent;
    // A unit's other triggers (a buffer's or healer's zone, the burning spread) are auras
    // around it: reaching one is not reaching the unit.
    if (!hurt && collider->IsTrigger()) return nullptr;
    for (zv::Transform* t = &collider->GetTransform(); t; t = t->Parent())
        if (Unit* u = t->Owner().GetComponent<Unit>()) return u;
    return nullptr;
}
