/*
 * Reads a weapon's life-steal chance and its list of scaling stats.
 */
#include "game/rules/WeaponStats.h"

#include "engine/content/GraphReader.h"

void WeaponStats::Describe(zv::GraphReader& r) {
    r.Field("lifeSteal", lifeSteal);
    r.Field("ScalingStats", ScalingStats);
}
