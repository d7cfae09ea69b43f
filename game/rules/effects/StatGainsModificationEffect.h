#pragma once
#include <string>
#include <vector>

#include "game/rules/effects/Effect.h"

// Changes the gain percentage ("gain_" + stat) of every stat of StatsModified by value.
class StatGainsModificationEffect : public Effect {
public:
    std::string GetID() const override { return "stat_gains_modifications"; }
    void Apply(RunData& rundata) override { Change(rundata, value); }
    void UnApply(RunData& rundata) override { Change(rundata, -value); }
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    std::string StatDisplayed;
    std::vector<std::string> StatsModified;

    void Describe(zv::GraphReader& r);

private:
    void Change(RunData& rundata, int amount) const;
    // The gain keys of StatsModified, resolved once.
    const std::vector<::EffectKey>& GainKeys() const;
    mutable std::vector<::EffectKey> m_GainKeys;
    mutable bool m_Resolved = false;
};
