#pragma once
#include <string>

#include "game/rules/Effect.h"

// Converts PctConverted percent of the source (Key, or "materials" for gold) into
// ToStat, ToValue of the target for every value of the source.
class ConvertStatEffect : public Effect {
public:
    std::string GetID() const override { return "convert_stat"; }

    std::string EffectKey;
    float PctConverted = 0.0f;
    std::string ToStat = "stat_max_hp";
    int ToValue = 1;

    ::EffectKey ToStatId() const { return Resolve(ToStat, m_ToStatId); }

private:
    mutable ::EffectKey m_ToStatId = ::EffectKey::None;
};
