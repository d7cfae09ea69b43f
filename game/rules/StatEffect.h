#pragma once
#include <string>

#include "game/rules/Effect.h"

// A list entry granting value of the stat Key when its list's moment comes.
class StatEffect : public Effect {
public:
    std::string GetID() const override { return "stat"; }

    // The list key the entry registers under.
    std::string EffectKey;
};
