/*
 * Fires a ranged weapon's shots all at once, then plays the recoil. The weapon has already been
 * turned by its accuracy spread when Shoot runs, and each projectile adds its own deviation around
 * that angle. The two sprite moves that follow only keep the weapon busy: OnMoveDone starts the
 * way back after the first and clears the shooting state after the second.
 */
#include "game/arena/weapons/RangedWeaponShootingBehavior.h"

#include <cmath>
#include <span>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/weapons/RangeWeapon.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

namespace {
// Names the move that has just ended when OnMoveDone is called.
enum Step { RECOILED = 1, RETURNED = 2 };
}

void RangedWeaponShootingBehavior::Init(WeaponBase* weapon) {
    Parent = dynamic_cast<RangeWeapon*>(weapon);
    if (weapon)
        if (zv::SpriteRenderer* sprite = weapon->weaponSprite.Get()) m_SpriteTrans = &sprite->GetTransform();
}

void RangedWeaponShootingBehavior::Shoot(float distance) {
    (void)distance;
    if (!Parent || !Parent->RangedStats) return;
    const RangedWeaponStats& live = *Parent->RangedStats;
    Parent->PlayShootSound();
    const zv::Vec3 rest = m_SpriteTrans ? m_SpriteTrans->LocalPosition() : zv::Vec3{};
    m_Rest = rest.XY();
    Parent->SetShooting(true);

    // The weapon's angle already carries this attack's accuracy spread.
    const float a = Parent->CachedTransform->LocalRotationZ();
    // The spread is in radians and the angles in degrees: 0.1 allows about 5.7 degrees to either
    // side.
    const float s = live.ProjectileSpread * 57.29578f;
    zv::Random& random = zv::Random::Global();
    for (int i = 0; i < live.NbProjectiles; ++i) {
        const float angle = random.Range(a - s, a + s);
        const float r = angle * 0.017453292f;
        // Knockback is passed as the unit vector opposite to the shot's angle.
        ShootProjectile(angle, {-std::cos(r), -std::sin(r)});
    }
    DoMoveAnimation({m_Rest.x - static_cast<float>(live.Recoil), m_Rest.y}, live.RecoilDuration, RECOILED,
                    zv::Ease::OutExpo);
}

void RangedWeaponShootingBehavior::ShootProjectile(float angle, zv::Vec2 knockback) {
    if (!Parent || !Parent->RangedStats) return;
    // Only a view of the card's effects; it stays empty for a weapon without a card.
    std::span<Effect* const> effects;
    if (Parent->Card) effects = Parent->Card->Effects;
    Projectile* shot = WeaponService::SpawnProjectile(angle, *Parent->RangedStats, Parent->MuzzlePosition(),
                                                      knockback, effects, Parent->OwnerUnit, false);
    // Links the shot's kills back to the weapon; a null shot is ignored there.
    Parent->OnProjectileShot(shot);
}

void RangedWeaponShootingBehavior::OnMoveDone(int call) {
    if (!Parent) return;
    if (call == RECOILED) {
        // If the stats are gone the way back takes no time, yet the weapon is still released by
        // the next step.
        const float t = Parent->RangedStats ? Parent->RangedStats->RecoilDuration : 0.0f;
        DoMoveAnimation(m_Rest, t, RETURNED, zv::Ease::OutExpo);
    } else if (call == RETURNED) {
        Parent->SetShooting(false);
    }
}
