#pragma once
#include <span>
#include <vector>

#include "game/arena/projectiles/Projectile.h"
#include "game/rules/weapons/RangedWeaponStats.h"

class Effect;
class RunData;

// A shot of a player character, its structures and its special effects. It spends its own
// copy of the firing stats: bounce charges first, then pierce charges, each with its damage
// reduction, and it ends past the weapon's range plus a margin.
class PlayerProjectile : public Projectile {
public:
    static constexpr int PROJECTILE_ADDITIONAL_DISTANCE = 100;
    // The margin when the player aims by hand (Live mode).
    static constexpr int MANUAL_AIM_ADDITIONAL_DISTANCE = 50;
    static constexpr float BOUNCE_RANGE = 99999;

    // Whether the shot moves from its launch on; a standing one waits for EnableUpdate.
    bool EnablePhysicsProcess = true;
    // Non-zero spins the shot, 25 degrees per update.
    int RotationSpeed = 0;
    // This shot's own copy of the firing stats.
    ::RangedWeaponStats WeaponStats;
    zv::Vec3 SpawnPosition;
    bool m_EnableUpdate = false;
    // Degrees, despite the name.
    float m_RotationRad = 0;

    void InitData(zv::Vec2 velocity, zv::Vec2 pos, zv::PrefabId templ, Unit* owner) override;
    void OnUpdate(float deltaTime) override;
    void OnHitBoxHitSomething(Unit* thing_hit) override;

    void EnableUpdate() { m_EnableUpdate = true; }
    // The hit box carries these effects, as the shot's own copy: their charges are spent here,
    // never on the weapon. A follow-up projectile effect arms the box's follow-ups (the last
    // one wins), their stats built for runData.
    void SetEffect(const RunData* runData, std::span<Effect* const> effects);
    void Bounce(Unit* thinghit);
    // A critical hit grants a bounce or a pierce for each on-crit entry, spending the entry.
    void OnHitboxCriticallyHitSomething(Unit* hit);

    // The shot's own charges of the effects its hit box carries, in the same order.
    const std::vector<int>& EffectValues() const { return m_EffectValues; }

protected:
    void Awake() override;

private:
    std::vector<int> m_EffectValues;
    // The live stats of the follow-up projectiles, rebuilt in place at each launch.
    ::RangedWeaponStats m_OnHitStats;
};
