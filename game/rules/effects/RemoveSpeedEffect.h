#pragma once
#include "game/rules/effects/Effect.h"

// Hits slow monsters: adds value to the percent removed per hit and sets the most that
// hits may remove. Taking one off clears the cap, whatever else is still applied.
class RemoveSpeedEffect : public Effect {
public:
    std::string GetID() const override { return "remove_speed"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override {
        return {Number(value), Number(MaxRemoved)};
    }
    void CheckKeys(std::string_view) const override {}

    int MaxRemoved = 20;

    void Describe(zv::GraphReader& r);
};
