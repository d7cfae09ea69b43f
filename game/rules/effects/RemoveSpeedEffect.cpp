/*
 * Keeps one shared pair in the effect table: first is the summed percentage, second the cap.
 */
#include "game/rules/effects/RemoveSpeedEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"

void RemoveSpeedEffect::Apply(RunData& rundata) {
    // Without a pair nothing changes. The percentage adds up, but the cap is replaced: (10, 20)
    // with value 5 and MaxRemoved 30 becomes (15, 30).
    if (IntPair* pair = rundata.Effects.GetPair(EffectKey::remove_speed))
        rundata.UpdateEffectValue(EffectKey::remove_speed, IntPair{pair->first + value, MaxRemoved});
}

void RemoveSpeedEffect::UnApply(RunData& rundata) {
    if (IntPair* pair = rundata.Effects.GetPair(EffectKey::remove_speed))
        rundata.UpdateEffectValue(EffectKey::remove_speed, IntPair{pair->first - value, 0});
}

void RemoveSpeedEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("MaxRemoved", MaxRemoved);
}
