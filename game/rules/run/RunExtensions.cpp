/*
 * Runs a list of stat conversions against a run, walking it from back to front. An entry reads the
 * live amount of its source, turns a percentage of it into whole steps, takes the source first and
 * then gives the target. Entries handled later therefore see what the earlier ones moved. Gold
 * goes through its own calls, while other stats go to the run's state or to mTempStats.
 */
#include "game/rules/run/RunExtensions.h"

#include "game/rules/run/Saturating.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/run/RunData.h"

void RunExtensions::ConvertStats(RunData& runData, const std::vector<ConvertStatEffect*>* Stats,
                                 bool permanent) {
    if (!Stats) return;
    static const EffectKey MATERIALS = EffectKeys::Intern("materials");
    for (auto it = Stats->rbegin(); it != Stats->rend(); ++it) {
        const ConvertStatEffect& entry = **it;
        const EffectKey source = entry.KeyId();
        const EffectKey target = entry.ToStatId();
        // A zero value would be the divisor of the step count below. What was already converted
        // stays converted.
        if (entry.value == 0) {
            zv::Log::ErrorF("ConvertStats: conversion of {} has no step", entry.Key);
            return;
        }
        const int amount = source == MATERIALS ? runData.Gold : SaturatingToInt(runData.GetStat(source));
        // With 50 percent of 40 and a value of 5 this gives 4 steps; a negative result is raised
        // to 0.
        const int steps =
            std::max(0, ExtensionsStatic::FloatToInt(entry.PctConverted * 0.01f * static_cast<float>(amount) /
                                                     static_cast<float>(entry.value)));
        // An entry without a step ends the pass; the ones before it wait for the next.
        if (steps == 0) return;
        const float sourceGain = runData.GetStatGain(source);
        const float targetGain = runData.GetStatGain(target);
        // Dividing by the gains makes what is taken and given read back as steps x step and steps x rate.
        int taken = SaturatingToInt(static_cast<float>(steps) * static_cast<float>(entry.value));
        // Four steps of 5 make 20; at a gain of 1.25, 16 is taken, which reads back as 20.
        if (sourceGain > 0.0f) taken = ExtensionsStatic::FloatToInt(static_cast<float>(taken) / sourceGain);
        const int given = SaturatingToInt(static_cast<float>(steps) * static_cast<float>(entry.ToValue));
        const int added =
            targetGain > 0.0f ? ExtensionsStatic::FloatToInt(static_cast<float>(given) / targetGain) : given;

        if (source == MATERIALS)
            runData.RemoveGold(taken);
        else if (permanent)
            runData.RemoveState(source, taken);
        else
            runData.mTempStats.RemoveStat(source, taken);

        if (target == MATERIALS) {
            runData.AddGold(added);
        } else if (permanent) {
            runData.AddState(target, added);
        } else {
            runData.mTempStats.AddStat(target, added);
            // Reports the amount with the gain counted, not the divided one stored in the layer.
            EventHelper::DispatchOnStatUpdated(&runData, EffectKeys::Name(target), given);
        }
    }
}
