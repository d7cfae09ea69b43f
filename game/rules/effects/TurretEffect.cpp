/*
 * Builds the description arguments of a turret from its weapon stats, its burning data and the
 * participant's cooldown reductions. GetArgs returns one of three lists of different length, and a
 * missing hook or missing Stats leaves default numbers in it.
 */
#include "game/rules/effects/TurretEffect.h"

#include <cmath>

#include "engine/content/GraphReader.h"
#include "game/rules/effects/BurningEffect.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

namespace {

// The structures' cooldown after the participant's reductions: the reduction scales the
// cooldown down when positive, up when negative, never below 2.
int ReducedCooldown(const RunData* rundata, int cooldown) {
    // Without a run or a reduction effect the cooldown comes back untouched, so the minimum of 2
    // is not applied on this path.
    if (!rundata) return cooldown;
    const auto* list = rundata->Effects.GetList<Effect>(EffectKey::structures_cooldown_reduction);
    if (!list || list->empty()) return cooldown;
    std::vector<ScalingStat> stats;
    stats.reserve(list->size());
    for (const Effect* e : *list)
        stats.emplace_back(e->Key, static_cast<float>(e->value) * 0.01f);
    const auto& scaled = RunHooks::Instance().GetScalingStatsValue;
    const float s = (scaled ? scaled(rundata, stats) : 0.0f) * 0.01f;
    const float c = static_cast<float>(cooldown);
    // With s at 0.25 a cooldown of 100 becomes 100 / 1.25 = 80; at -0.25 it becomes 100 * 1.25 =
    // 125. Zero takes the second branch and changes nothing above the minimum.
    return static_cast<int>(s > 0.0f ? std::max(2.0f, c / (1.0f + s))
                                     : std::max(2.0f, c * (1.0f + std::abs(s))));
}

} // namespace

std::vector<std::string> TurretEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    const RunHooks& hooks = RunHooks::Instance();
    WeaponStatsText s;
    if (hooks.DescribeWeaponStats && Stats) s = hooks.DescribeWeaponStats(rundata, *Stats, true);
    if (IsBurning) {
        // Stays null when the first effect is of another kind; damage then comes from scaling
        // alone and the duration reads 0.
        const auto* burning = Effects.empty() ? nullptr : dynamic_cast<const BurningEffect*>(Effects.front());
        const float scaled = hooks.GetScalingStatsValue && Stats
                                 ? hooks.GetScalingStatsValue(rundata, Stats->ScalingStats)
                                 : 0.0f;
        const float damage = scaled + (burning ? burning->BurningData.Damage : 0.0f);
        return {Number(std::max(1.0f, std::nearbyint(damage))), s.ScalingIcons,
                Number(burning ? burning->BurningData.Duration : 0)};
    }
    // Integer division drops the remainder, so a cooldown of 150 shows as 2.
    if (IsSpawning) return {Number(ReducedCooldown(rundata, s.coolDown) / 60)};
    const int c = ReducedCooldown(rundata, SpawnCooldown);
    return {Number(s.damage), s.ScalingIcons, Number(static_cast<float>(c)), Number(s.NbProjectiles),
            Number(s.Bounce)};
}

void TurretEffect::Describe(zv::GraphReader& r) {
    StructureEffect::Describe(r);
    r.Field("ShootingAnimationSpeed", ShootingAnimationSpeed);
    r.Field("IsBurning", IsBurning);
    r.Field("IsSpawning", IsSpawning);
}
