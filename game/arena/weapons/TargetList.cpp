#include "game/arena/weapons/TargetList.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "game/arena/HurtBox.h"

Unit* TargetList::UnitOf(zv::Collider2D* collider) {
    if (!collider) return nullptr;
    if (const HurtBox* hurt = collider->Owner().GetComponent<HurtBox>(); hurt && hurt->m_Parent)
        return hurt->m_Parent;
    for (zv::Transform* t = &collider->GetTransform(); t; t = t->Parent())
        if (Unit* u = t->Owner().GetComponent<Unit>()) return u;
    return nullptr;
}
