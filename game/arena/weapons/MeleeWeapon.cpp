/*
 * Adapts the common weapon to melee: sizes the hit box from the sprite and tracks whether a thrust
 * or a sweep comes next, which also decides how far away an attack may start.
 */
#include "game/arena/weapons/MeleeWeapon.h"

#include "engine/physics/BoxCollider2D.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/weapons/MeleeWeaponStats.h"

void MeleeWeapon::WeaponEnable(Unit* unit, WeaponCard* card) {
    WeaponBase::WeaponEnable(unit, card);
    // Any card type other than SWEEP starts as a thrust.
    if (card) NextAttackType = card->AttackType == AttackType::SWEEP ? AttackType::SWEEP : AttackType::THRUST;
    zv::BoxCollider2D* box = BoxCollider.Get();
    zv::Vec2 size, pivot;
    if (!box || !SpriteMetrics(size, pivot)) return;
    // From the pivot to the sprite's centre, before the quarter scale applied to the offset.
    const zv::Vec2 d = size * 0.5f - pivot;
    box->SetSize({0.3f * size.x, 0.25f * size.y});
    box->SetOffset({(d.x - 0.05f * size.x) * 0.25f, d.y * 0.25f});
}

void MeleeWeapon::InitWeaponStats(Unit* unit, bool at_wave_begin) {
    WeaponBase::InitWeaponStats(unit, at_wave_begin);
    // Each build replaces CurrentStats, so this borrowed view must be taken again; it is null for
    // other stats.
    MeleeStats = dynamic_cast<MeleeWeaponStats*>(CurrentStats.get());
}

int MeleeWeapon::GetMaxRange() const {
    if (!CurrentStats) return 0;
    return NextAttackType == AttackType::SWEEP ? CurrentStats->maxRange : CurrentStats->maxRange + 50;
}

void MeleeWeapon::Shoot() {
    WeaponBase::Shoot();
    // Switched once the movement has started, so the next range test uses the next kind.
    if (MeleeStats && MeleeStats->AlternateAttackType)
        NextAttackType = NextAttackType == AttackType::SWEEP ? AttackType::THRUST : AttackType::SWEEP;
}
