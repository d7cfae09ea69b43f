/*
 * Computes the stats a participant gains through its links. Reset clears the layer, measures each
 * link's source quantity and adds the converted gain to the target's slot. Slots hold raw values;
 * GetStat applies the owner's gain only on reading, while Stored returns them unscaled.
 */
#include "game/rules/run/LinkedStats.h"

#include "engine/core/Log.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

namespace {} // namespace

LinkedStats::LinkedStats(RunData* owner) : runData(owner) {}

std::span<const EffectKey> LinkedStats::Keys() {
    return KEYS;
}

void LinkedStats::Reset() {
    InitStats();
    // Cleared together with the values, so the flag drops once no link counts gold, even when the
    // owner has no links left.
    UpdateOnGoldChance = false;
    const auto* links = runData->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links);
    if (!links) return;
    static const EffectKey MATERIALS = EffectKeys::Intern("materials");
    static const EffectKey STRUCTURE = EffectKeys::Intern("structure");
    static const EffectKey LIVING_ENEMY = EffectKeys::Intern("living_enemy");
    for (const GainStatForEveryStatEffect* link : *links) {
        const EffectKey source = link->StatScaledId();
        float amount = 0.0f;
        if (source == MATERIALS) {
            amount = static_cast<float>(runData->Gold);
            UpdateOnGoldChance = true;
        } else if (source == STRUCTURE) {
            const auto* structures = runData->Effects.GetList<StructureEffect>(EffectKey::structures);
            amount = structures ? static_cast<float>(structures->size()) : 0.0f;
        } else if (source == LIVING_ENEMY) {
            const auto& count = RunHooks::Instance().LivingEnemyCount;
            // The count comes from a hook that may be unset; the link then gains nothing.
            amount = count ? static_cast<float>(count()) : 0.0f;
        } else {
            // The linked layer itself never counts, so links cannot feed each other.
            amount = runData->GetStat(source) + static_cast<float>(runData->mTempStats.GetStat(source));
        }
        // A zero step would divide by zero and a negative one would flip the sign, so the link is
        // skipped and the rest still apply.
        if (link->NumberStatScaled <= 0) {
            zv::Log::ErrorF("LinkedStats: link of {} per {} has no step", link->Key, link->StatScaled);
            continue;
        }
        // The division is in floating point, so partial steps count: 25 gold at 2 per 10 gives 2.5
        // * 2 = 5, not 4.
        const float gain =
            amount / static_cast<float>(link->NumberStatScaled) * static_cast<float>(link->value);
        // The fraction is cut per link before adding: two links worth 1.5 each on one stat give 2,
        // not 3.
        AddStat(link->KeyId(), static_cast<int>(gain));
    }
}

bool LinkedStats::AddStat(EffectKey stat_name, int value) {
    const int slot = Slot(stat_name);
    if (slot < 0) {
        zv::Log::ErrorF("LinkedStats: no linked layer for {}", EffectKeys::Name(stat_name));
        return false;
    }
    Stats[static_cast<std::size_t>(slot)] += value;
    return true;
}

bool LinkedStats::SetStat(EffectKey stat_name, int value) {
    const int slot = Slot(stat_name);
    if (slot < 0) {
        zv::Log::ErrorF("LinkedStats: no linked layer for {}", EffectKeys::Name(stat_name));
        return false;
    }
    Stats[static_cast<std::size_t>(slot)] = value;
    return true;
}

bool LinkedStats::RemoveStat(EffectKey stat_name, int value) {
    return AddStat(stat_name, -value);
}

int LinkedStats::Stored(EffectKey key) const {
    const int slot = Slot(key);
    return slot < 0 ? 0 : Stats[static_cast<std::size_t>(slot)];
}

int LinkedStats::GetStat(EffectKey state_name) const {
    const int slot = Slot(state_name);
    if (slot < 0) return 0;
    // The product is truncated toward zero: a stored 7 with a gain of 1.5 reads as 10.
    return static_cast<int>(static_cast<float>(Stats[static_cast<std::size_t>(slot)]) *
                            runData->GetStatGain(state_name));
}

int LinkedStats::GetStat(std::string_view state_name) const {
    // Only looks the name up, so an unknown one reads as 0.
    auto id = EffectKeys::Find(state_name);
    return id ? GetStat(*id) : 0;
}
