/*
 * Turns a path into a seed by folding its bytes into a 64-bit hash, then derives floats and
 * indices from Next, which advances the only state. Each draw shifts all later ones, so call order
 * matters.
 */
#include "tools/sound/SoundRng.h"

namespace zv::sound {

SoundRng SoundRng::ForPath(std::string_view path) {
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (char c : path) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return SoundRng(hash);
}

std::uint64_t SoundRng::Next() {
    std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float SoundRng::Signed() {
    return Range(-1.0f, 1.0f);
}

float SoundRng::Range(float lo, float hi) {
    // 24 random bits: every value is exact in a float.
    const float unit = static_cast<float>(Next() >> 40) / 16777216.0f;
    return lo + (hi - lo) * unit;
}

int SoundRng::Index(int count) {
    // An empty range gives 0 without using up a draw.
    return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(count));
}

} // namespace zv::sound
