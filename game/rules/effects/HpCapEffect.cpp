/*
 * Writes a single hp_cap number into the participant's effect table and reads it back for
 * descriptions. Applying overwrites the number, so the last cap applied wins.
 */
#include "game/rules/effects/HpCapEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"

void HpCapEffect::Apply(RunData& rundata) {
    // The maximum is read once, at this moment; later changes to it don't move the cap.
    const int cap =
        SetCapToCurrentMaxHp ? static_cast<int>(rundata.GetAllStat(EffectKey::stat_max_hp)) : value;
    rundata.UpdateEffectValue(EffectKey::hp_cap, cap);
}

void HpCapEffect::UnApply(RunData& rundata) {
    rundata.UpdateEffectValue(EffectKey::hp_cap, NO_CAP);
}

std::vector<std::string> HpCapEffect::GetArgs(const RunData* rundata, const CardBase*, int) const {
    if (!rundata) return {Number(value)};
    int h = rundata->Effects.GetInt(EffectKey::hp_cap);
    // A cap above 9998, NO_CAP included, counts as none, and the current maximum is shown instead.
    if (h > 9998) h = static_cast<int>(rundata->GetAllStat(EffectKey::stat_max_hp));
    return {Number(h)};
}

void HpCapEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("SetCapToCurrentMaxHp", SetCapToCurrentMaxHp);
}
