#pragma once
#include "engine/core/Prefabs.h"
#include "game/arena/attacks/AttackBehavior.h"

class Projectile;

// A volley of monster projectiles from the projectile pool: aimed at the player (or along the
// monster's movement, or at random), spread at random or evenly, launched at the monster or
// placed around the aim point. The cooldown starts when the volley's animation ends.
class ShootingAttackBehavior : public AttackBehavior {
public:
    // The monster projectile's template.
    zv::PrefabId ProjectileScene;
    int ProjectileSpeed = 3000;
    float CoolDown = 60;
    // At wave 0; DamageInCreaseEachWave more each wave.
    int Damage = 1;
    float DamageInCreaseEachWave = 1;
    int MaxCDRandomization = 10;
    int MinRange = 0;
    int MaxRange = 500;
    float AttackAnimSpeed = 1;
    bool RandomDirection = false;
    int NumberProjectiles = 1;
    // Radians either side of the aim.
    float ProjectileSpread = 0;
    bool SpawnProjectilesOnTarget = false;
    int ProjectileSpawnSpread = 0;
    bool ProjectileSpawnOnlyOnBorders = false;
    bool ConstantSpread = false;
    bool AtleastOneProjectileOnTarget = false;
    // Frames before the first volley may even be considered.
    int InitialCoolDown = 0;
    bool ShootInUnitDirection = false;
    bool RotateProjectile = true;
    bool DeleteProjectileOnDeath = false;
    int m_CurrentInitialCoolDown = 0;
    float m_CurretnCD = 0;

    void Init(Unit* parent) override;
    void OnFixUpdate() override;
    void Shoot() override;
    void AnimationFinished(std::string_view anim_name) override;
    // One projectile turned by rotation radians, at pos.
    Projectile* SpawnProjectile(float rotation, zv::Vec2 pos);

    float GetCD() const { return AttackBehavior::GetCD(CoolDown, MaxCDRandomization); }
};
