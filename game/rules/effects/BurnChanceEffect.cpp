/*
 * Adds an authored burning amount to the run's shared burn_chance record and takes the same amount
 * off again, so one Apply pairs with one UnApply. When the table returns no record, both do
 * nothing.
 */
#include "game/rules/effects/BurnChanceEffect.h"

#include <cmath>

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

void BurnChanceEffect::Apply(RunData& rundata) {
    if (::BurningData* global = rundata.Effects.GetBurning(EffectKey::burn_chance))
        global->Merge(BurningData);
}

void BurnChanceEffect::UnApply(RunData& rundata) {
    if (::BurningData* global = rundata.Effects.GetBurning(EffectKey::burn_chance))
        global->Remove(BurningData);
}

std::vector<std::string> BurnChanceEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    const RunHooks& hooks = RunHooks::Instance();
    const ::BurningData d = hooks.InitBurningData ? hooks.InitBurningData(rundata, BurningData, true, false)
                                                  : BurningData.Clone();
    // Chance is a fraction shown as a whole percent, rounded down: 0.125 becomes 12.5 and shows as
    // 12.
    return {Number(static_cast<int>(std::floor(d.Chance * 100.0f))), Number(d.Damage), Number(d.Duration),
            hooks.GetScalingStatsText ? hooks.GetScalingStatsText("stat_elemental_damage", 1.0f)
                                      : std::string()};
}

void BurnChanceEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("BurningData", BurningData);
}
