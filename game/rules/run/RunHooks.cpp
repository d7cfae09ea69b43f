/*
 * Fills the shared hook table with its WeaponService entries and supplies the routine that
 * describes a weapon. That routine builds live stats for the participant from a template and
 * copies the shown numbers out as plain values.
 */
#include "game/rules/run/RunHooks.h"

#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

namespace {

WeaponStatsText DescribeWeapon(const RunData* rundata, const WeaponStats& stats, bool ranged) {
    WeaponStatsText text;
    text.ScalingIcons = WeaponService::GetScalingStatsIcons(stats.ScalingStats);
    const auto* rangedStats = dynamic_cast<const RangedWeaponStats*>(&stats);
    // A template that is not ranged takes the base path below even when ranged is set, and then
    // gets no exploding effect.
    if (ranged && rangedStats) {
        const auto live =
            WeaponService::InitRangedStats(rundata, rangedStats, -1, 0, nullptr, nullptr, false);
        text.damage = live->damage;
        text.Bounce = live->Bounce;
        text.NbProjectiles = live->NbProjectiles;
        text.coolDown = live->coolDown;
        return text;
    }
    // An item's explosion: one default exploding effect, so the explosion bonus applies.
    static ExplodingEffect exploding;
    // The list points at the static effect above, so both last as long as the program.
    static const std::vector<Effect*> effects{&exploding};
    const auto live =
        WeaponService::InitBaseStats(rundata, &stats, -1, 0, nullptr, ranged ? nullptr : &effects, false);
    text.damage = live->damage;
    text.coolDown = live->coolDown;
    if (rangedStats) {
        // These counts come from the template, not from the live copy.
        text.Bounce = rangedStats->Bounce;
        text.NbProjectiles = rangedStats->NbProjectiles;
    }
    return text;
}

} // namespace

RunHooks::RunHooks()
    : GetScalingStatsText(&WeaponService::GetScalingStatsText),
      GetScalingStatsValue(&WeaponService::GetScalingStatsValue),
      InitBurningData(&WeaponService::InitBurningData), DescribeWeaponStats(&DescribeWeapon) {}

RunHooks& RunHooks::Instance() {
    // Built on the first call and shared by later callers.
    static RunHooks hooks;
    return hooks;
}
