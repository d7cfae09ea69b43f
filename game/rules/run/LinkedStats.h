#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/rules/effects/EffectKeys.h"
#include "game/rules/run/Saturating.h"

class RunData;

// The stats a participant gains from other quantities through its stat links
// (gold held, structures owned, living monsters, another stat). Never
// accumulated: every Reset computes the layer from zero.
class LinkedStats {
public:
    static constexpr std::size_t STAT_COUNT = 18;

    static constexpr std::array<EffectKey, STAT_COUNT> KEYS = {
        EffectKey::stat_max_hp,          EffectKey::stat_armor,
        EffectKey::stat_crit_chance,     EffectKey::stat_luck,
        EffectKey::stat_attack_speed,    EffectKey::stat_elemental_damage,
        EffectKey::stat_hp_regeneration, EffectKey::stat_lifesteal,
        EffectKey::stat_melee_damage,    EffectKey::stat_percent_damage,
        EffectKey::stat_dodge,           EffectKey::stat_engineering,
        EffectKey::stat_range,           EffectKey::stat_ranged_damage,
        EffectKey::stat_speed,           EffectKey::stat_harvesting,
        EffectKey::explosion_size,       EffectKey::explosion_damage,
    };
    static constexpr std::array<signed char, EffectKeys::KNOWN_COUNT> SLOTS = [] {
        std::array<signed char, EffectKeys::KNOWN_COUNT> slots{};
        slots.fill(-1);
        for (std::size_t i = 0; i < KEYS.size(); ++i)
            slots[EffectKeys::Index(KEYS[i])] = static_cast<signed char>(i);
        return slots;
    }();

    explicit LinkedStats(RunData* runData);

    static std::span<const EffectKey> Keys();
    static int Slot(EffectKey key) { return EffectKeys::IsKnown(key) ? SLOTS[EffectKeys::Index(key)] : -1; }

    // Recomputes the whole layer from the owner's links.
    void Reset();
    void InitStats() { Stats.fill(0); }

    // Change a stored value; no event. A key outside the layer is refused (false).
    bool AddStat(EffectKey stat_name, int value);
    bool SetStat(EffectKey stat_name, int value);
    bool RemoveStat(EffectKey stat_name, int value);

    int GetStat(EffectKey state_name) const;
    int GetStat(std::string_view state_name) const;
    int Stored(EffectKey key) const;
    // The stored value times a gain already looked up, truncated; 0 outside the layer.
    int Scaled(EffectKey key, float gain) const {
        const int slot = Slot(key);
        return slot < 0 ? 0
                        : SaturatingToInt(static_cast<float>(Stats[static_cast<std::size_t>(slot)]) * gain);
    }

    // True when a link counts the owner's gold, so gold changes recompute the layer.
    bool UpdateOnGoldChance = false;
    RunData* runData;
    std::array<int, STAT_COUNT> Stats{};
};
