#pragma once
#include "game/rules/effects/BurningData.h"
#include "game/rules/effects/NullEffect.h"

// A weapon marker: the burning of the weapon or structure whose own list holds it.
class BurningEffect : public NullEffect {
public:
    std::string GetID() const override { return "weapon_burning"; }
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;

    ::BurningData BurningData;

    void Describe(zv::GraphReader& r);
};
