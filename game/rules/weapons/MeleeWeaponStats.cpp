/*
 * Writes the damage and cooldown texts of a melee weapon and lists its fields. The cooldown is
 * derived from a whole swing, so it needs the timing in MeleeShootingData filled in first.
 */
#include "game/rules/weapons/MeleeWeaponStats.h"

#include "engine/content/GraphReader.h"

std::string MeleeWeaponStats::GetDamageText(const WeaponStats& stats) {
    return GetDamageTextWithScalingStats(stats, 0);
}

std::string MeleeWeaponStats::GetCooldwonText(const RunData* runData, const WeaponStats& stats,
                                              float multiplier) {
    const auto swing = [&](const WeaponStats& record) {
        MeleeShootingData.Init(runData, record, true);
        return (0.5f * MeleeShootingData.AttackDuration + MeleeShootingData.BackDuration +
                MeleeShootingData.RecoilDuration + static_cast<float>(record.coolDown) / 60.0f) *
               multiplier;
    };
    // Each call overwrites MeleeShootingData, so the first result is taken before the template's
    // swing replaces it.
    const float d = swing(*this);
    const float t = swing(stats);
    // Negated so that the shorter cooldown is the larger number.
    return Colored(-d, -t, Decimals(d, 2)) + "s";
}

void MeleeWeaponStats::Describe(zv::GraphReader& r) {
    WeaponStats::Describe(r);
    r.Field("DealDmgOnReturen", DealDmgOnReturen);
    r.Field("AlternateAttackType", AlternateAttackType);
    r.Field("MeleeShootingData", MeleeShootingData);
}
