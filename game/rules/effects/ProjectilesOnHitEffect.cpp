/*
 * Builds a weapon marker's description with ProjectileEffect's helper, passing its own count and
 * stats.
 */
#include "game/rules/effects/ProjectilesOnHitEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/effects/ProjectileEffect.h"

std::vector<std::string> ProjectilesOnHitEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    // weaponStats may be null; the helper then skips the stats hook.
    return ProjectileEffect::ProjectileArgs(rundata, value, weaponStats.get());
}

void ProjectilesOnHitEffect::Describe(zv::GraphReader& r) {
    NullEffect::Describe(r);
    r.Owned("weaponStats", weaponStats);
    r.Field("AutoTargetEnemy", AutoTargetEnemy);
}
