#pragma once
#include "game/rules/effects/ReplaceEffect.h"

// A replacement whose value is a tier; the description names the tier.
class TierEffect : public ReplaceEffect {
public:
    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override;
};
