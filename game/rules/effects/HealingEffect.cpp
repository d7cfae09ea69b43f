#include "game/rules/effects/HealingEffect.h"

#include <algorithm>

#include "game/frame/EventHelper.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

void HealingEffect::Apply(RunData& rundata) {
    const int amount = rundata.Effects.GetInt(EffectKey::consumable_heal);
    rundata.Effects.Remember(this, amount);
    const int heal = std::max(1, amount);
    // The game event heals the local player's character; another participant's own
    // card heals its own body, never the local player's.
    if (rundata.HasControl()) {
        EventHelper::DispatchOnHealingEffect(heal);
    } else if (PlayerController* player = rundata.GetPlayer()) {
        if (const auto& healPlayer = RunHooks::Instance().HealPlayer) healPlayer(player, heal, false);
    }
}

int HealingEffect::LastAmount(const RunData& rundata) const {
    return rundata.Effects.Recall(this, value);
}

int HealingEffect::GetValue(const RunData* rundata, const CardBase* card, int Level) const {
    const int own = rundata ? LastAmount(*rundata) : value;
    return Effect::GetValue(rundata, card, Level) - value + own;
}
