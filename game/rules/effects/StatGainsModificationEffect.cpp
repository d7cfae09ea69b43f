/*
 * Adds value to the gain percentage of the listed stats and takes it off again, both through
 * Change. The table keys are built from the stat names once and then kept, so StatsModified must
 * be filled before the first GainKeys call and not altered afterwards.
 */
#include "game/rules/effects/StatGainsModificationEffect.h"

#include <cstdlib>

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"

const std::vector<EffectKey>& StatGainsModificationEffect::GainKeys() const {
    if (!m_Resolved) {
        m_GainKeys.clear();
        for (const std::string& stat : StatsModified)
            m_GainKeys.push_back(EffectKeys::Intern("gain_" + stat));
        m_Resolved = true;
    }
    return m_GainKeys;
}

void StatGainsModificationEffect::Change(RunData& rundata, int amount) const {
    // Works on the current number, so several effects on one stat add up; a stat listed twice
    // changes twice.
    for (const EffectKey gain : GainKeys())
        rundata.UpdateEffectValue(gain, SaturatingAdd(rundata.Effects.GetInt(gain), amount));
}

void StatGainsModificationEffect::CheckKeys(std::string_view where) const {
    for (const std::string& stat : StatsModified)
        CheckIntKey(where, "gain_" + stat, "StatsModified");
    GainKeys();
}

std::vector<std::string> StatGainsModificationEffect::GetArgs(const RunData* rundata, const CardBase* card,
                                                              int Level) const {
    // The sign is dropped: -10 and 10 both show as 10.
    return {TranslatedName(StatDisplayed), Number(std::abs(GetValue(rundata, card, Level)))};
}

void StatGainsModificationEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("StatDisplayed", StatDisplayed);
    r.Field("StatsModified", StatsModified);
}
