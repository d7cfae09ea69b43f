#pragma once
#include <string>

#include "game/rules/Effect.h"

// A stat link: value of the stat Key for every NumberStatScaled of the source
// StatScaled ("materials", "structure", "living_enemy" or a stat key).
class GainStatForEveryStatEffect : public Effect {
public:
    int NumberStatScaled = 0;
    std::string StatScaled;

    ::EffectKey StatScaledId() const { return Resolve(StatScaled, m_StatScaledId); }

private:
    mutable ::EffectKey m_StatScaledId = ::EffectKey::None;
};
