#pragma once
#include "engine/core/Prefabs.h"
#include "game/rules/weapons/ShootingData.h"
#include "game/rules/weapons/WeaponStats.h"

// Stats of a ranged weapon, a structure or a spawned projectile: shots of projectiles.
class RangedWeaponStats : public WeaponStats {
public:
    std::unique_ptr<WeaponStats> Clone() const override { return std::make_unique<RangedWeaponStats>(*this); }

    int NbProjectiles = 1;
    // Each projectile's angle is drawn within this many radians of the aim.
    float ProjectileSpread = 0.0f;
    int Piercing = 0;
    float PiercingDmgReduction = 0.3f;
    int Bounce = 0;
    float BounceDmgReduction = 0.5f;
    int ProjectileSpeed = 3000;
    // The owner's range stat also speeds the projectiles up.
    bool InCreaseProjectileSpeedWithRange = false;
    std::string ProjectileTemplatePath;
    ::RangedShootingData RangedShootingData;

    // The projectile template, found on first use and kept; none when the path is empty
    // or nothing is registered under it.
    zv::PrefabId ProjectileScene() const;
    void SetProjectileScene(zv::PrefabId scene) { _ProjectileScene = scene; }
    // The cache alone, without a lookup: the arena fills it once it has registered the template.
    zv::PrefabId CachedProjectileScene() const { return _ProjectileScene; }
    void CacheProjectileScene(zv::PrefabId scene) const { _ProjectileScene = scene; }

    std::string GetDamageText(const WeaponStats& stats) override;
    std::string GetCooldwonText(const RunData* runData, const WeaponStats& stats, float multiplier) override;
    std::string GetBouncingText(const WeaponStats& stats) override;
    std::string GetPiercingText(const WeaponStats& stats) override;

    void Describe(zv::GraphReader& r);

private:
    // "{count} (-{reduction}{damage label})" after the label.
    std::string ReductionText(std::string_view label, int count, int base_count, float reduction,
                              float base_reduction) const;

    // A lazily found asset, not a stat: filling it leaves the record's values as they were.
    mutable zv::PrefabId _ProjectileScene;
};
