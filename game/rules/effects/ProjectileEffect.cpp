/*
 * Registers a projectile entry in the list named by Key and builds its description. The text comes
 * from a static helper that takes all its input as parameters, so an effect outside this class can
 * use it too.
 */
#include "game/rules/effects/ProjectileEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

void ProjectileEffect::Apply(RunData& rundata) {
    JoinList<ProjectileEffect>(rundata.Effects, KeyId(), this);
}

void ProjectileEffect::UnApply(RunData& rundata) {
    LeaveList<ProjectileEffect>(rundata.Effects, KeyId(), this);
}

void ProjectileEffect::CheckKeys(std::string_view where) const {
    // The key must name a list of projectile entries, the type Apply and UnApply use.
    CheckListKey(where, Key, "Key", EffectListKind::Projectile);
    KeyId();
}

std::vector<std::string> ProjectileEffect::ProjectileArgs(const RunData* rundata, int value,
                                                          const RangedWeaponStats* stats) {
    WeaponStatsText s;
    const auto& describe = RunHooks::Instance().DescribeWeaponStats;
    // With no hook or no stats, the default text values are shown.
    if (describe && stats) s = describe(rundata, *stats, true);
    // Bounces are shown plus one: a built Bounce of 2 reads as 3.
    return {Number(value), Number(s.damage), Number(s.Bounce + 1), s.ScalingIcons};
}

std::vector<std::string> ProjectileEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    return ProjectileArgs(rundata, value, WeaponStats.get());
}

void ProjectileEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Owned("WeaponStats", WeaponStats);
    r.Field("AutoTargetEnemy", AutoTargetEnemy);
}
