/*
 * Loads an explosion marker's settings and gives descriptions its chance as a whole percentage.
 */
#include "game/rules/effects/ExplodingEffect.h"

#include <cmath>

#include "engine/content/GraphReader.h"

std::vector<std::string> ExplodingEffect::GetArgs(const RunData*, const CardBase*, int) const {
    // Floor drops the fraction, so a Chance of 0.255 shows as 25.
    return {Number(static_cast<int>(std::floor(Chance * 100.0f)))};
}

void ExplodingEffect::Describe(zv::GraphReader& r) {
    NullEffect::Describe(r);
    r.Field("Chance", Chance);
    r.Field("Scale", Scale);
    r.Field("BaseSmokeAmount", BaseSmokeAmount);
    r.Field("SoundDBMod", SoundDBMod);
}
