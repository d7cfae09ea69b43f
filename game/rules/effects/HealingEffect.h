#pragma once
#include "game/rules/effects/Effect.h"

// Heals the participant's character by its "consumable_heal" (at least 1) when applied;
// un-applying does nothing. The amount last applied is remembered per participant and is
// what its descriptions show.
class HealingEffect : public Effect {
public:
    std::string GetID() const override { return "healing"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData&) override {}
    int GetValue(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view) const override {}

    // The amount the most recent apply on this participant read, or value before any.
    int LastAmount(const RunData& rundata) const;
};
