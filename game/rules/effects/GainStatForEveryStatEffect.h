#pragma once
#include <string>

#include "game/rules/effects/Effect.h"

// A stat link: value of the stat Key for every NumberStatScaled of the source
// StatScaled ("materials", "structure", "living_enemy" or a stat key). Joins "stat_links".
class GainStatForEveryStatEffect : public Effect {
public:
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    int NumberStatScaled = 0;
    std::string StatScaled;

    ::EffectKey StatScaledId() const { return Resolve(StatScaled, m_StatScaledId); }

    void Describe(zv::GraphReader& r);

private:
    mutable ::EffectKey m_StatScaledId = ::EffectKey::None;
};
