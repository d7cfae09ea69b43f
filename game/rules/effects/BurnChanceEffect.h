#pragma once
#include "game/rules/effects/BurningData.h"
#include "game/rules/effects/Effect.h"

// A global burning bonus every weapon of the participant shares: merged into the table's
// "burn_chance" record, removed from it again.
class BurnChanceEffect : public Effect {
public:
    std::string GetID() const override { return "burn_chance"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view) const override {}

    ::BurningData BurningData;

    void Describe(zv::GraphReader& r);
};
