#pragma once
#include <cstdint>
#include <limits>

// Run counters (gold, effect entries, profile boosts) grow for as long as a run lasts and are
// read back from stored files; they stop at the ends of int instead of wrapping.
inline int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

inline int SaturatingSub(int a, int b) {
    const std::int64_t diff = static_cast<std::int64_t>(a) - b;
    if (diff > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (diff < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(diff);
}

// A float truncated toward zero into int, the ends of int for what lies past them, 0 for NaN.
inline int SaturatingToInt(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
