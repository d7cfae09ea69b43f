#pragma once
#include <vector>

#include "game/rules/ScalingStat.h"

namespace zv {
class GraphReader;
}

// Stats of one weapon: an authored template, or the live copy built from it. The
// life-steal roll of a hit reads lifeSteal; the full stat model comes with the weapons.
class WeaponStats {
public:
    virtual ~WeaponStats() = default;

    // Chance in 0..1 that a hit heals its owner by 1.
    float lifeSteal = 0.0f;
    std::vector<ScalingStat> ScalingStats;

    void Describe(zv::GraphReader& r);
};
