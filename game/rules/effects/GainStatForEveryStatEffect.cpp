/*
 * Registers a stat link in the participant's stat_links list and works out the bonus its
 * description shows. Apply and UnApply name the same list and pass the same pointer, so both must
 * be called on the same object. GetArgs changes nothing: it picks a source amount by StatScaled
 * and turns it into a bonus.
 */
#include "game/rules/effects/GainStatForEveryStatEffect.h"

#include "engine/content/GraphReader.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

void GainStatForEveryStatEffect::Apply(RunData& rundata) {
    JoinList<GainStatForEveryStatEffect>(rundata.Effects, EffectKey::stat_links, this);
}

void GainStatForEveryStatEffect::UnApply(RunData& rundata) {
    LeaveList<GainStatForEveryStatEffect>(rundata.Effects, EffectKey::stat_links, this);
}

void GainStatForEveryStatEffect::CheckKeys(std::string_view) const {
    KeyId();
    // StatScaled is resolved even when it is a special source word such as "materials".
    StatScaledId();
}

std::vector<std::string> GainStatForEveryStatEffect::GetArgs(const RunData* rundata, const CardBase*,
                                                             int) const {
    // Description only: the real bonus is the linked layer's.
    float source = 0.0f;
    // Without a run the source stays 0, and so does the bonus.
    if (rundata) {
        if (StatScaled == "materials") {
            source = static_cast<float>(rundata->Gold);
        } else if (StatScaled == "structure") {
            const auto* list = rundata->Effects.GetList<StructureEffect>(EffectKey::structures);
            source = list ? static_cast<float>(list->size()) : 0.0f;
        } else if (StatScaled == "living_enemy") {
            const RunHooks& hooks = RunHooks::Instance();
            const bool fighting = hooks.InFight && hooks.InFight();
            // Either hook may be unset; outside a fight or without a counter the source is 0.
            source = fighting && hooks.LivingEnemyCount ? static_cast<float>(hooks.LivingEnemyCount()) : 0.0f;
        } else {
            const ::EffectKey id = StatScaledId();
            source = rundata->GetStat(id) + static_cast<float>(rundata->mTempStats.GetStat(id));
            // A maximum health of 0 or less counts as 10 here.
            if (id == EffectKey::stat_max_hp && source <= 0.0f) source = 10.0f;
        }
    }
    // The zero check avoids a division by zero. The fraction is dropped only after multiplying:
    // source 25, NumberStatScaled 10 and value 2 give 2.5 * 2 = 5, not 4.
    const int bonus =
        NumberStatScaled == 0
            ? 0
            : static_cast<int>(source / static_cast<float>(NumberStatScaled) * static_cast<float>(value));
    return {Number(value), Key, Number(NumberStatScaled), StatScaled, Number(bonus)};
}

void GainStatForEveryStatEffect::Describe(zv::GraphReader& r) {
    Effect::Describe(r);
    r.Field("NumberStatScaled", NumberStatScaled);
    r.Field("StatScaled", StatScaled);
}
