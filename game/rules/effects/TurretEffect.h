#pragma once
#include "game/rules/effects/StructureEffect.h"

// A turret: a structure that shoots, burns, or spawns pickups (the description variant).
class TurretEffect : public StructureEffect {
public:
    std::string GetID() const override { return "turret"; }
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;

    float ShootingAnimationSpeed = 1.0f;
    // A burning turret has a BurningEffect as the first entry of Effects.
    bool IsBurning = false;
    bool IsSpawning = false;

    void Describe(zv::GraphReader& r);
};
