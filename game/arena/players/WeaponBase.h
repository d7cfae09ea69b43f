#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Unit;
class WeaponCard;

// What a player character asks of each weapon it carries: made from the character's
// melee or ranged weapon template, enabled with its card, ticked by its owner each frame
// and each physics step, and placed on the ring around the body. The melee and ranged
// weapons derive from it; this base holds the card and the cooldown and does nothing more.
class WeaponBase : public zv::Component {
public:
    // Frames until the next attack.
    float CurrentCooldown = 0;
    // The weapon's card; none before WeaponEnable.
    WeaponCard* Card = nullptr;
    // The character carrying it.
    Unit* OwnerUnit = nullptr;

    // The weapon shows as its card for the unit that carries it.
    virtual void WeaponEnable(Unit* unit, WeaponCard* card);
    // Rebuilds the live stats from the owner's current stats.
    virtual void InitWeaponStats(Unit* unit, bool at_wave_begin);
    virtual void DisableWeapon();
    virtual void OnUpdate() {}
    virtual void OnFixUpdate() {}
    // The weapon's place on the ring (local to the weapon container) and its idle angle.
    virtual void AttachWeapon(zv::Vec3 attach_to, float attach_idle_angle);
    // The authored cooldown of the card's stats, in frames; the current one without a card.
    float AuthoredCooldown() const;

    // Lays the weapons out around their owner: one below it, several evenly on a ring
    // that widens with their number.
    static void SetWeaponsPos(std::span<WeaponBase* const> weapons);

    float IdleAngle() const { return m_IdleAngle; }

protected:
    float m_IdleAngle = 0;
};
