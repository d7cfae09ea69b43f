#pragma once
#include "game/rules/cards/CardBase.h"

// A level-up choice; never locked.
class LevelUpCard : public CardBase {
public:
    // Tier 1 to 4.
    int LevelUpCardLevel = 0;

    int Level() const override { return LevelUpCardLevel; }
    bool IsLock() const override { return false; }

    void Describe(zv::GraphReader& r);
};
