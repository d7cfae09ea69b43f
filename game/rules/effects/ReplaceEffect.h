#pragma once
#include "game/rules/effects/Effect.h"

// Replaces table[Key] by value, whatever Storage and CustomKey say, and writes back on
// un-apply the value this participant's table held before.
class ReplaceEffect : public Effect {
public:
    std::string GetID() const override { return "replace"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    void CheckKeys(std::string_view where) const override;

    // The value this effect displaced in the participant's table (0 before any apply).
    int BaseValue(const RunData& rundata) const;
};
