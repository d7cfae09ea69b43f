#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/rules/EffectKeys.h"

class RunData;

// The stats a participant gains from other quantities through its stat links
// (gold held, structures owned, living monsters, another stat). Never
// accumulated: every Reset computes the layer from zero.
class LinkedStats {
public:
    static constexpr std::size_t STAT_COUNT = 18;

    explicit LinkedStats(RunData* runData);

    static std::span<const EffectKey> Keys();
    static int Slot(EffectKey key);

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

    // True when a link counts the owner's gold, so gold changes recompute the layer.
    bool UpdateOnGoldChance = false;
    RunData* runData;
    std::array<int, STAT_COUNT> Stats{};
};
