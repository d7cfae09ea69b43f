/*
 * Registers the entry in the run list its CustomKey names, takes it out again, and builds its
 * description. CheckKeys resolves the list id at load, which Apply and UnApply then reuse.
 */
#include "game/rules/effects/ChanceStatDamageEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

void ChanceStatDamageEffect::Apply(RunData& rundata) {
    JoinList<ChanceStatDamageEffect>(rundata.Effects, CustomKeyId(), this);
}

void ChanceStatDamageEffect::UnApply(RunData& rundata) {
    LeaveList<ChanceStatDamageEffect>(rundata.Effects, CustomKeyId(), this);
}

void ChanceStatDamageEffect::CheckKeys(std::string_view where) const {
    CheckListKey(where, CustomKey, "CustomKey", EffectListKind::ChanceStatDamage);
    CustomKeyId();
    // Key is optional here: without one, the description shows the plain value instead of a stat
    // share.
    if (!Key.empty()) CheckIntKey(where, Key, "Key");
}

std::vector<std::string> ChanceStatDamageEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    if (Key.empty()) return {Number(Chance), Number(value), ""};
    // value is a percentage of the stat: 50 gives a factor of 0.5, so a stat of 40 passes 20 to
    // GetDmg.
    const float factor = static_cast<float>(value) * 0.01f;
    const int damage = rundata ? rundata->GetDmg(rundata->GetAllStat(KeyId()) * factor) : 0;
    const auto& text = RunHooks::Instance().GetScalingStatsText;
    return {Number(Chance), Number(damage), text ? text(Key, factor) : std::string()};
}

void ChanceStatDamageEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("Chance", Chance);
}
