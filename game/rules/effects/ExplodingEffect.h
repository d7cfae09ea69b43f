#pragma once
#include "game/rules/effects/NullEffect.h"

// A weapon marker: a hit explodes instead with probability Chance, sized by Scale.
class ExplodingEffect : public NullEffect {
public:
    std::string GetID() const override { return "weapon_exploding"; }
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;

    float Chance = 1.0f;
    float Scale = 1.0f;
    int BaseSmokeAmount = 40;
    float SoundDBMod = 0.1f;

    void Describe(zv::GraphReader& r);
};
