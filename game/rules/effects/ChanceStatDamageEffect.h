#pragma once
#include "game/rules/effects/Effect.h"

// When its list's event happens (a pickup, a death, a dodge, a heal) the entry rolls
// Chance percent; it registers in the list under CustomKey.
class ChanceStatDamageEffect : public Effect {
public:
    std::string GetID() const override { return "chance_stat_damage"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    int Chance = 3;

    void Describe(zv::GraphReader& r);
};
