#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace zv {

// The engine's one random source. Every draw of the game goes through
// Random::Global(), so a seeded headless run repeats exactly.
// Tests may install a subclass with scripted draws through SetGlobal.
class Random {
public:
    static constexpr std::uint64_t DEFAULT_SEED = 0x5EEDu;
    explicit Random(std::uint64_t seed = DEFAULT_SEED) : m_Engine(seed) {}
    virtual ~Random() = default;

    static Random& Global();
    // Installs a replacement source (nullptr restores the built-in one). Not owned.
    static void SetGlobal(Random* source);

    void Seed(std::uint64_t seed) { m_Engine.seed(seed); }

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included.
    virtual float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    float Value() { return Range(0.0f, 1.0f); }
    // A uniform point inside the unit disc.
    Vec2 InsideUnitCircle();

private:
    std::mt19937_64 m_Engine;
};

} // namespace zv
