#pragma once
#include "game/rules/effects/NullEffect.h"

// A weapon marker nothing reads.
class SlowInZoneEffect : public NullEffect {
public:
    std::string GetID() const override { return "weapon_slow_in_zone"; }
};
