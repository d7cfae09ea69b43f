#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/rules/effects/EffectKeys.h"
#include "game/rules/run/Saturating.h"

class RunData;

// The stat bonuses of a participant that last until the wave ends. Values are
// stored without gain; a read applies the owner's gain and truncates.
// Every change raises the temporary-stat event, for every participant.
class TempStats {
public:
    static constexpr std::size_t STAT_COUNT = 22;

    static constexpr std::array<EffectKey, STAT_COUNT> KEYS = {
        EffectKey::stat_max_hp,
        EffectKey::stat_armor,
        EffectKey::stat_crit_chance,
        EffectKey::stat_luck,
        EffectKey::stat_attack_speed,
        EffectKey::stat_elemental_damage,
        EffectKey::stat_hp_regeneration,
        EffectKey::stat_lifesteal,
        EffectKey::stat_melee_damage,
        EffectKey::stat_percent_damage,
        EffectKey::stat_dodge,
        EffectKey::stat_engineering,
        EffectKey::stat_range,
        EffectKey::stat_ranged_damage,
        EffectKey::stat_speed,
        EffectKey::stat_harvesting,
        EffectKey::explosion_size,
        EffectKey::explosion_damage,
        EffectKey::xp_gain,
        EffectKey::enemy_health,
        EffectKey::enemy_damage,
        EffectKey::enemy_speed,
    };
    static constexpr std::array<signed char, EffectKeys::KNOWN_COUNT> SLOTS = [] {
        std::array<signed char, EffectKeys::KNOWN_COUNT> slots{};
        slots.fill(-1);
        for (std::size_t i = 0; i < KEYS.size(); ++i)
            slots[EffectKeys::Index(KEYS[i])] = static_cast<signed char>(i);
        return slots;
    }();

    explicit TempStats(RunData* runData);

    // The keys of the layer, in order.
    static std::span<const EffectKey> Keys();
    // The position of a key in the layer, or -1 when the layer has no such key.
    static int Slot(EffectKey key) { return EffectKeys::IsKnown(key) ? SLOTS[EffectKeys::Index(key)] : -1; }

    void Reset() { InitStats(); }
    void InitStats() { Stats.fill(0); }

    // Change a value and raise the event with value. A key outside the layer is
    // refused with a log line (false).
    bool SetStat(EffectKey stat_name, int value);
    bool AddStat(EffectKey stat_name, int value);
    bool RemoveStat(EffectKey stat_name, int value);
    bool SetStat(std::string_view stat_name, int value);
    bool AddStat(std::string_view stat_name, int value);
    bool RemoveStat(std::string_view stat_name, int value);

    // The stored value times the owner's gain, truncated; 0 for a key outside the layer.
    int GetStat(EffectKey state_name) const;
    int GetStat(std::string_view state_name) const;
    // The stored value, without gain; 0 outside the layer.
    int Stored(EffectKey key) const;
    // The stored value times a gain already looked up, truncated; 0 outside the layer.
    int Scaled(EffectKey key, float gain) const {
        const int slot = Slot(key);
        return slot < 0 ? 0
                        : SaturatingToInt(static_cast<float>(Stats[static_cast<std::size_t>(slot)]) * gain);
    }

    RunData* runData;
    std::array<int, STAT_COUNT> Stats{};

private:
    bool Change(EffectKey key, int stored, int eventValue, int mode);
};
