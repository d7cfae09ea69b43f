#pragma once
#include "game/rules/effects/Effect.h"

// The pacifist reward; its fields decide what it changes, as for any effect.
class PacifistEffect : public Effect {
public:
    std::string GetID() const override { return "pacifist"; }
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override {
        return {Number(static_cast<float>(value) * 0.01f)};
    }
};
