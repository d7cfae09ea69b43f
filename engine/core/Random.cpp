/*
 * Holds the built-in random source and a pointer to the one in use. Global() follows that pointer
 * at each call, so a replacement must live as long as it is installed.
 */
#include "engine/core/Random.h"

namespace zv {
namespace {
Random g_Builtin;
Random* g_Current = &g_Builtin;
} // namespace

Random& Random::Global() {
    return *g_Current;
}
void Random::SetGlobal(Random* source) {
    g_Current = source ? source : &g_Builtin;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<std::int64_t> d(minInclusive, static_cast<std::int64_t>(maxExclusive) - 1);
    return static_cast<int>(d(m_Engine));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 evenly spaced steps, so both ends can come up.
    constexpr std::uint32_t STEPS = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, STEPS);
    float t = static_cast<float>(d(m_Engine)) / static_cast<float>(STEPS);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Vec2 Random::InsideUnitCircle() {
    // Rejection sampling keeps the density uniform.
    for (;;) {
        // About 79 in 100 points land inside; a miss costs two more draws.
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrLength() <= 1.0f) return p;
    }
}

} // namespace zv
