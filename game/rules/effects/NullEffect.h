#pragma once
#include "game/rules/effects/Effect.h"

// A weapon marker: it sits in a weapon card's or structure's own effect list and is
// read when that weapon's stats are built or when it hits; applying it changes nothing.
class NullEffect : public Effect {
public:
    std::string GetID() const override { return "weapon_null"; }
    void Apply(RunData&) override {}
    void UnApply(RunData&) override {}
    void CheckKeys(std::string_view) const override {}
};
