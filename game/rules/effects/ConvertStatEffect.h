#pragma once
#include <string>

#include "game/rules/effects/Effect.h"

// Converts PctConverted percent of the source (Key, or "materials" for gold) into
// ToStat, ToValue of the target for every value of the source. Registers under EffectKey.
class ConvertStatEffect : public Effect {
public:
    std::string GetID() const override { return "convert_stat"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override;
    void CheckKeys(std::string_view where) const override;

    std::string EffectKey;
    float PctConverted = 0.0f;
    std::string ToStat = "stat_max_hp";
    int ToValue = 1;

    ::EffectKey EffectKeyId() const { return Resolve(EffectKey, m_EffectKeyId); }
    ::EffectKey ToStatId() const { return Resolve(ToStat, m_ToStatId); }

    void Describe(zv::GraphReader& r);

private:
    mutable ::EffectKey m_EffectKeyId = ::EffectKey::None;
    mutable ::EffectKey m_ToStatId = ::EffectKey::None;
};
