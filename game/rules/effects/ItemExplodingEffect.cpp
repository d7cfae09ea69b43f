/*
 * Registers an item's explosion in the list named by Key and builds its description from chance,
 * damage and scaling icons. UnApply goes to the list of the same Key, so Key must not change in
 * between.
 */
#include "game/rules/effects/ItemExplodingEffect.h"

#include <cmath>

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

void ItemExplodingEffect::Apply(RunData& rundata) {
    JoinList<ItemExplodingEffect>(rundata.Effects, KeyId(), this);
}

void ItemExplodingEffect::UnApply(RunData& rundata) {
    LeaveList<ItemExplodingEffect>(rundata.Effects, KeyId(), this);
}

void ItemExplodingEffect::CheckKeys(std::string_view where) const {
    // Apply joins the list as one of ItemExplodingEffect entries, so Key has to name a list of
    // that kind.
    CheckListKey(where, Key, "Key", EffectListKind::ItemExploding);
    KeyId();
}

std::vector<std::string> ItemExplodingEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    WeaponStatsText s;
    const auto& describe = RunHooks::Instance().DescribeWeaponStats;
    // Without the hook or a damage template, s keeps its defaults and the text is still built.
    if (describe && WeaponStats) s = describe(rundata, *WeaponStats, false);
    return {Number(static_cast<int>(std::floor(Chance * 100.0f))), Number(s.damage), s.ScalingIcons};
}

void ItemExplodingEffect::Describe(zv::GraphReader& r) {
    ExplodingEffect::Describe(r);
    r.Owned("WeaponStats", WeaponStats);
}
