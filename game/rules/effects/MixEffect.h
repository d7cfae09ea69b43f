#pragma once
#include "game/rules/effects/Effect.h"

// Names a character of a mix run in descriptions: the second one when value is not 0.
class MixEffect : public Effect {
public:
    std::string GetID() const override { return "mix"; }
    void Apply(RunData&) override {}
    void UnApply(RunData&) override {}
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view) const override {}
};
