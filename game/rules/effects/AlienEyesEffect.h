#pragma once
#include "game/rules/effects/ProjectileEffect.h"

// The periodic volley around the player character.
class AlienEyesEffect : public ProjectileEffect {
public:
    // Seconds between volleys.
    static constexpr int ALIEN_EYES_CD = 3;

    std::vector<std::string> GetArgs(const RunData* rundata, const CardBase* card, int Level) const override {
        std::vector<std::string> args = ProjectileEffect::GetArgs(rundata, card, Level);
        args.push_back(Number(ALIEN_EYES_CD));
        return args;
    }
};
