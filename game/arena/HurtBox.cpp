/*
 * Turns a trigger entry into a hit on the owning unit: the entering collider's object is searched
 * for a HitBox, which goes to the unit's OnHurtBoxAreaEntered. Colliders without one end there.
 */
#include "game/arena/HurtBox.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"

void HurtBox::Awake() {
    m_Parent = Owner().GetComponentInParent<Unit>();
}

zv::Collider2D* HurtBox::Collider() {
    if (!m_Collider) m_Collider = Owner().GetComponent<zv::Collider2D>();
    return m_Collider.Get();
}

bool HurtBox::ColliderIsDisable() {
    zv::Collider2D* c = Collider();
    return !c || !c->Enabled();
}

void HurtBox::EnableCollider() {
    if (zv::Collider2D* c = Collider()) c->SetEnabled(true);
}

void HurtBox::DisableCollider() {
    if (zv::Collider2D* c = Collider()) c->SetEnabled(false);
}

void HurtBox::OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) {
    // The unit's body collider may sit on the same object; only the hurt trigger receives hits.
    if (self != Collider() || !other) return;
    // Searches again when Awake found no unit above, as when the box was parented later; without a
    // unit the entry is dropped.
    if (!m_Parent) m_Parent = Owner().GetComponentInParent<Unit>();
    if (!m_Parent) return;
    if (HitBox* hit = other->Owner().GetComponent<HitBox>()) m_Parent->OnHurtBoxAreaEntered(*hit);
}
