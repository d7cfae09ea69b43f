/*
 * Overwrites one table number and restores the old one on removal, from a copy remembered under
 * this effect's pointer.
 */
#include "game/rules/effects/ReplaceEffect.h"

#include "game/rules/run/RunData.h"

void ReplaceEffect::Apply(RunData& rundata) {
    const EffectKey key = KeyId();
    // Has to come before the write, which destroys the old number.
    rundata.Effects.Remember(this, rundata.Effects.GetInt(key));
    rundata.UpdateEffectValue(key, value);
}

void ReplaceEffect::UnApply(RunData& rundata) {
    rundata.UpdateEffectValue(KeyId(), BaseValue(rundata));
}

int ReplaceEffect::BaseValue(const RunData& rundata) const {
    return rundata.Effects.Recall(this, 0);
}

void ReplaceEffect::CheckKeys(std::string_view where) const {
    CheckIntKey(where, Key, "Key");
    KeyId();
}
