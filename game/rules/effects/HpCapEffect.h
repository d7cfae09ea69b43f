#pragma once
#include "game/rules/effects/Effect.h"

// Caps maximum health at value, or at the current maximum health. Taking one off lifts
// the cap entirely, whatever else is still applied.
class HpCapEffect : public Effect {
public:
    std::string GetID() const override { return "hp_cap"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view) const override {}

    // The table's value for no cap.
    static constexpr int NO_CAP = 999999;

    bool SetCapToCurrentMaxHp = false;

    void Describe(zv::GraphReader& r);
};
