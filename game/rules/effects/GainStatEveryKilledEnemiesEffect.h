#pragma once
#include "game/rules/effects/NullEffect.h"

// A weapon marker: every value-th kill of the weapon in a wave adds StatNumber to Stat.
class GainStatEveryKilledEnemiesEffect : public NullEffect {
public:
    std::string GetID() const override { return "weapon_gain_stat_every_killed_enemies"; }
    std::vector<std::string> GetArgs(const RunData*, const CardBase*, int) const override {
        return {Number(StatNumber), Stat, Number(value)};
    }

    std::string Stat;
    int StatNumber = 0;

    void Describe(zv::GraphReader& r);
};
