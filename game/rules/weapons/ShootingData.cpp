/*
 * Derives attack timings from a stat record and the owner's attack speed. Init must run before the
 * timings are read, and the melee version works in steps that feed each other: speed, then range
 * factor, then duration.
 */
#include "game/rules/weapons/ShootingData.h"

#include <algorithm>

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/WeaponStats.h"

float ShootingData::AttackSpeedOf(const RunData* runData, const WeaponStats& from_stats,
                                  bool use_global_stats) {
    // The record's own AttackSpeedMod is dropped here too, not just the owner's stat.
    if (!use_global_stats) return 0.0f;
    const float global = runData ? runData->GetAllStat(EffectKey::stat_attack_speed) : 0.0f;
    return (global + from_stats.AttackSpeedMod) * 0.01f;
}

void ShootingData::Describe(zv::GraphReader& r) {
    r.Field("AttackSpeed", AttackSpeed);
    r.Field("AttackDuration", AttackDuration);
}

void RangedShootingData::Init(const RunData* runData, const WeaponStats& from_stats, bool use_global_stats) {
    AttackSpeed = AttackSpeedOf(runData, from_stats, use_global_stats);
    AttackDuration = GetAttackDuration(from_stats);
}

float RangedShootingData::GetAttackDuration(const WeaponStats& stats) const {
    return 2.0f * stats.RecoilDuration;
}

void MeleeShootingData::Init(const RunData* runData, const WeaponStats& from_stats, bool use_global_stats) {
    AttackSpeed = AttackSpeedOf(runData, from_stats, use_global_stats);
    RangeFactor = GetRangeFactor(static_cast<float>(from_stats.maxRange));
    AttackDuration = GetAttackDuration();
    RecoilDuration = from_stats.RecoilDuration;
    // Zero or negative speed keeps the base time, which also keeps the divisor above zero.
    BackDuration = AttackSpeed > 0.0f ? BASE_ATK_DURATION / (3.0f * AttackSpeed + 1.0f) : BASE_ATK_DURATION;
}

float MeleeShootingData::GetRangeFactor(float distance) const {
    // Faster swings cover more ground per unit of time, up to a point.
    const float divisor = std::clamp(70.0f * (1.0f + AttackSpeed / 3.0f), 70.0f, 120.0f);
    return std::max(0.0f, distance / divisor);
}

float MeleeShootingData::GetAttackDuration() const {
    // The floor is reached at speed 1.9; the range part is added after it and is not shortened
    // directly.
    return std::max(0.01f, BASE_ATK_DURATION - 0.1f * AttackSpeed) + 0.15f * RangeFactor;
}

// Refits the reach to the actual target, keeping the AttackSpeed and BackDuration of the last
// Init.
void MeleeShootingData::UpdateAttackDuration(float distance_to_target) {
    RangeFactor = GetRangeFactor(distance_to_target);
    AttackDuration = GetAttackDuration();
}

void MeleeShootingData::Describe(zv::GraphReader& r) {
    ShootingData::Describe(r);
    r.Field("RangeFactor", RangeFactor);
    r.Field("RecoilDuration", RecoilDuration);
    r.Field("BackDuration", BackDuration);
}
