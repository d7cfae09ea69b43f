#include "game/arena/weapons/RangeWeapon.h"

#include "engine/physics/BoxCollider2D.h"
#include "game/arena/HitBox.h"
#include "game/arena/projectiles/Projectile.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/weapons/RangedWeaponStats.h"

void RangeWeapon::WeaponEnable(Unit* unit, WeaponCard* card) {
    WeaponBase::WeaponEnable(unit, card);
    zv::BoxCollider2D* box = BoxCollider.Get();
    zv::Vec2 size, pivot;
    if (!box || !SpriteMetrics(size, pivot)) return;
    const zv::Vec2 d = size * 0.5f - pivot;
    box->SetSize({0.2f * size.x, 0.075f * size.y});
    box->SetOffset({d.x * 0.25f, (0.25f * size.y + d.y) * 0.25f});
}

void RangeWeapon::InitWeaponStats(Unit* unit, bool at_wave_begin) {
    WeaponBase::InitWeaponStats(unit, at_wave_begin);
    RangedStats = dynamic_cast<RangedWeaponStats*>(CurrentStats.get());
}

void RangeWeapon::OnProjectileShot(Projectile* projectile) {
    HitBox* box = projectile ? projectile->GetHitBox() : nullptr;
    if (!box) return;
    // Without effects no kill counts; the launch has cleared the last shooter's action.
    if (!Card || Card->Effects.empty()) return;
    // The shot may outlive the weapon (an AI player's death, an item change).
    box->OnKilledThins = [self = zv::Ref<WeaponBase>(this)](Unit* u) {
        if (WeaponBase* w = self.Get()) w->OnKilledSomething(u);
    };
}
