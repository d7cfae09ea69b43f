/*
 * Keeps a weapon's owner, card and idle angle, and shows or hides it by switching its game object
 * on or off. SetWeaponsPos works out the ring and places each weapon through its virtual
 * AttachWeapon, so a derived weapon can react to its new place.
 */
#include "game/arena/players/WeaponBase.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/weapons/WeaponStats.h"

void WeaponBase::WeaponEnable(Unit* unit, WeaponCard* card) {
    OwnerUnit = unit;
    Card = card;
    Owner().SetActive(true);
}

void WeaponBase::InitWeaponStats(Unit* unit, bool at_wave_begin) {
    (void)at_wave_begin;
    OwnerUnit = unit;
}

void WeaponBase::DisableWeapon() {
    Owner().SetActive(false);
}

void WeaponBase::AttachWeapon(zv::Vec3 attach_to, float attach_idle_angle) {
    GetTransform().SetLocalPosition(attach_to);
    m_IdleAngle = attach_idle_angle;
}

float WeaponBase::AuthoredCooldown() const {
    if (!Card || !Card->Stats) return CurrentCooldown;
    return static_cast<float>(Card->Stats->coolDown);
}

void WeaponBase::SetWeaponsPos(std::span<WeaponBase* const> weapons) {
    const std::size_t count = weapons.size();
    if (count == 0) return;
    if (count == 1) {
        if (weapons[0]) weapons[0]->AttachWeapon({0, -30, 0}, 0);
        return;
    }
    const float n = static_cast<float>(count);
    // Six weapons give a radius of 56, seven give 65; from there each further one adds 5.
    const float r = count < 7 ? n + 50.0f : 5.0f * n + 30.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // A null entry leaves its place on the ring empty; the others do not close up.
        if (!weapons[i]) continue;
        // Each weapon sits in the middle of one of n equal slices from -pi to pi. Two weapons get
        // -pi/2 and pi/2, which puts them at x -52 and 52, both at y -14.
        const float theta = (2.0f / n * (static_cast<float>(i) + 0.5f) - 1.0f) * std::numbers::pi_v<float>;
        weapons[i]->AttachWeapon({std::sin(theta) * r, std::cos(theta) * r - 20.0f + 3.0f * n, 0}, 0);
    }
}
