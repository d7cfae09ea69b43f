#pragma once
#include "game/rules/StatEffect.h"

// A stat entry that grants at most MaxValue until its counter is reset.
class StatWithMaxEffect : public StatEffect {
public:
    std::string GetID() const override { return "stat_with_max"; }

    int MaxValue = 0;
    // What it has granted since the last reset; shared by everyone holding the effect.
    int CurValue = 0;
};
