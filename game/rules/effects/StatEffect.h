#pragma once
#include <string>

#include "game/rules/effects/Effect.h"

// A list entry granting value of the stat Key when its list's moment comes; it registers
// under EffectKey.
class StatEffect : public Effect {
public:
    std::string GetID() const override { return "stat"; }
    void Apply(RunData& rundata) override;
    void UnApply(RunData& rundata) override;
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
    void CheckKeys(std::string_view where) const override;

    // The list key the entry registers under.
    std::string EffectKey;

    ::EffectKey EffectKeyId() const { return Resolve(EffectKey, m_EffectKeyId); }

    void Describe(zv::GraphReader& r);

private:
    mutable ::EffectKey m_EffectKeyId = ::EffectKey::None;
};
