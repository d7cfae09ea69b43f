/*
 * Holds what a hit carries and passes its outcome back to the attacker through three optional
 * callbacks. The setters fill the damage, knockback, ignore list and effects, and the receiving
 * side reads them when the box touches a unit. The collider helpers share one cached lookup.
 */
#include "game/arena/HitBox.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/arena/Unit.h"

namespace {
// Enough for a piercing shot's victims and a weapon's effects without growing in a wave.
constexpr std::size_t RESERVED_IGNORED = 16;
constexpr std::size_t RESERVED_EFFECTS = 8;
} // namespace

HitBox::HitBox() {
    // Clearing or assigning keeps a vector's storage, so refilling these lists allocates nothing
    // until they outgrow it.
    IgnoredObjects.reserve(RESERVED_IGNORED);
    Effects.reserve(RESERVED_EFFECTS);
}

void HitBox::SetDamage(int p_value, float p_accuracy, float p_crit_chance, float p_crit_damage,
                       const std::optional<::BurningData>& p_burning_data, bool p_is_healing) {
    Damage = p_value;
    accuracy = p_accuracy;
    Crit_chance = p_crit_chance;
    Crit_damage = p_crit_damage;
    Burning_data = p_burning_data;
    is_healing = p_is_healing;
}

void HitBox::SetKnockBack(zv::Vec2 direction, float amount) {
    Knockback_direction = direction;
    Knockback_amount = amount;
}

// Replaces the whole list, whereas AddIgnoredObject appends to it without looking for duplicates.
void HitBox::SetIgnoredObjects(std::span<Unit* const> units) {
    IgnoredObjects.clear();
    for (Unit* u : units)
        IgnoredObjects.emplace_back(u);
}

void HitBox::AddIgnoredObject(Unit* unit) {
    IgnoredObjects.emplace_back(unit);
}

// Compares handles without resolving the stored references; a null unit is never ignored.
bool HitBox::Ignores(const Unit* unit) const {
    if (!unit) return false;
    const zv::RefHandle h = unit->Handle();
    for (const zv::Ref<Unit>& u : IgnoredObjects)
        if (u.Handle() == h) return true;
    return false;
}

void HitBox::SetEffects(std::span<Effect* const> effects) {
    Effects.assign(effects.begin(), effects.end());
}

void HitBox::HitSomething(Unit* hit) {
    if (OnHitSomeThins) OnHitSomeThins(hit);
}

void HitBox::CriticallyHitSomething(Unit* hit) {
    if (OnCriticallyHitThins) OnCriticallyHitThins(hit);
}

void HitBox::KilledSomething(Unit* hit) {
    if (OnKilledThins) OnKilledThins(hit);
}

// While no collider is found the reference stays empty, so the next call searches again.
zv::Collider2D* HitBox::Collider() {
    if (!m_Collider) m_Collider = Owner().GetComponent<zv::Collider2D>();
    return m_Collider.Get();
}

// A box without a collider counts as disabled.
bool HitBox::ColliderIsDisabled() {
    zv::Collider2D* c = Collider();
    return !c || !c->Enabled();
}

void HitBox::EnableCollider() {
    if (zv::Collider2D* c = Collider()) c->SetEnabled(true);
}

void HitBox::DisableCollider() {
    if (zv::Collider2D* c = Collider()) c->SetEnabled(false);
}
