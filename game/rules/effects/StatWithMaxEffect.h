#pragma once
#include "game/rules/effects/StatEffect.h"

// A stat entry that grants at most MaxValue until its counter is reset. It registers in
// the list of stat entries under CustomKey. The counter is each participant's own.
class StatWithMaxEffect : public StatEffect {
public:
    std::string GetID() const override { return "stat_with_max"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override {
        return {Number(value), Key, Number(MaxValue)};
    }
    void CheckKeys(std::string_view where) const override;

    int MaxValue = 0;

    // What this entry has granted the participant since the last reset.
    int CurValue(const RunData& rundata) const;
    void SetCurValue(RunData& rundata, int count) const;

    void Describe(zv::GraphReader& r);
};
