/*
 * Builds the description arguments of a weapon's own burning and binds its content. Both hooks are
 * optional: without InitBurningData the authored amounts are shown, and without
 * GetScalingStatsText the third argument is empty but keeps its position.
 */
#include "game/rules/effects/BurningEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunHooks.h"

std::vector<std::string> BurningEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    const RunHooks& hooks = RunHooks::Instance();
    const ::BurningData d = hooks.InitBurningData ? hooks.InitBurningData(rundata, BurningData, false, false)
                                                  : BurningData.Clone();
    return {Number(d.Damage), Number(d.Duration),
            hooks.GetScalingStatsText ? hooks.GetScalingStatsText("stat_elemental_damage", 1.0f)
                                      : std::string()};
}

void BurningEffect::Describe(zv::GraphReader& r) {
    NullEffect::Describe(r);
    r.Field("BurningData", BurningData);
}
