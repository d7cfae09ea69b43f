/*
 * Registers a stat entry in the list named by EffectKey and formats its description. EffectKey
 * picks the list and Key the stat, so CheckKeys resolves both. The third description argument is a
 * total whose form depends on EffectKey.
 */
#include "game/rules/effects/StatEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"

void StatEffect::Apply(RunData& rundata) {
    JoinList<StatEffect>(rundata.Effects, EffectKeyId(), this);
}

void StatEffect::UnApply(RunData& rundata) {
    LeaveList<StatEffect>(rundata.Effects, EffectKeyId(), this);
}

void StatEffect::CheckKeys(std::string_view where) const {
    CheckListKey(where, EffectKey, "EffectKey", EffectListKind::Stat);
    EffectKeyId();
    KeyId();
}

std::vector<std::string> StatEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    // Without a run the count is 0, so the totals come out as 0.
    const int weapons = rundata ? static_cast<int>(rundata->Weapons.size()) : 0;
    std::string third;
    if (EffectKey == "additional_weapon_effects") {
        const int n = weapons * value;
        // Appended piece by piece: GCC 12 at -O3 takes "-" + std::string for an overlapping copy.
        if (n == 0) third = "-";
        // A zero total reads "-0%", while 3 weapons with value 2 read plain "6".
        third += Number(n);
        if (n == 0) third += '%';
    } else if (EffectKey == "unique_weapon_effects") {
        const int n = (rundata ? static_cast<int>(rundata->UniqueEffects.size()) : 0) * value;
        // The sign follows value, not the total: value 5 with no unique effects reads "+0%".
        if (value > 0) third = "+";
        third += Number(n);
        third += '%';
    } else {
        third = Number(weapons * value);
    }
    return {Number(value), Key, third};
}

void StatEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("EffectKey", EffectKey);
}
