/*
 * Registers a capped stat entry under CustomKey and keeps its running count with the participant,
 * not in the effect object.
 */
#include "game/rules/effects/StatWithMaxEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"

void StatWithMaxEffect::Apply(RunData& rundata) {
    // Joins as the base type StatEffect, because the list holds plain stat entries too.
    JoinList<StatEffect>(rundata.Effects, CustomKeyId(), this);
}

void StatWithMaxEffect::UnApply(RunData& rundata) {
    LeaveList<StatEffect>(rundata.Effects, CustomKeyId(), this);
}

void StatWithMaxEffect::CheckKeys(std::string_view where) const {
    CheckListKey(where, CustomKey, "CustomKey", EffectListKind::Stat);
    CustomKeyId();
    KeyId();
}

int StatWithMaxEffect::CurValue(const RunData& rundata) const {
    return rundata.Effects.Recall(this, 0);
}

// Stores count as given; MaxValue is not applied here.
void StatWithMaxEffect::SetCurValue(RunData& rundata, int count) const {
    rundata.Effects.Remember(this, count);
}

void StatWithMaxEffect::Describe(zv::GraphReader& r) {
    StatEffect::Describe(r);
    r.Field("MaxValue", MaxValue);
}
