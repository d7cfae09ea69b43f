/*
 * Enters the conversion in the run list named by EffectKey and removes it from there; the
 * conversion itself is left to the reader of that list.
 */
#include "game/rules/effects/ConvertStatEffect.h"

#include <cstdlib>

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"

void ConvertStatEffect::Apply(RunData& rundata) {
    JoinList<ConvertStatEffect>(rundata.Effects, EffectKeyId(), this);
}

void ConvertStatEffect::UnApply(RunData& rundata) {
    LeaveList<ConvertStatEffect>(rundata.Effects, EffectKeyId(), this);
}

void ConvertStatEffect::CheckKeys(std::string_view where) const {
    CheckListKey(where, EffectKey, "EffectKey", EffectListKind::ConvertStat);
    // These calls are made for their side effect: each stores its id, so applying does no name
    // lookup.
    EffectKeyId();
    KeyId();
    ToStatId();
}

std::vector<std::string> ConvertStatEffect::GetArgs(const RunData*, const CardBase*, int) const {
    // Signs are dropped for display: a value of -2 shows as 2.
    return {Number(PctConverted), Key, ToStat, Number(std::abs(value)), Number(std::abs(ToValue))};
}

void ConvertStatEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("EffectKey", EffectKey);
    r.Field("PctConverted", PctConverted);
    r.Field("ToStat", ToStat);
    r.Field("ToValue", ToValue);
}
