#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/rules/EffectKeys.h"

class RunData;

// The stat bonuses of a participant that last until the wave ends. Values are
// stored without gain; a read applies the owner's gain and truncates.
// Every change raises the temporary-stat event, for every participant.
class TempStats {
public:
    static constexpr std::size_t STAT_COUNT = 22;

    explicit TempStats(RunData* runData);

    // The keys of the layer, in order.
    static std::span<const EffectKey> Keys();
    // The position of a key in the layer, or -1 when the layer has no such key.
    static int Slot(EffectKey key);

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

    RunData* runData;
    std::array<int, STAT_COUNT> Stats{};

private:
    bool Change(EffectKey key, int stored, int eventValue, int mode);
};
