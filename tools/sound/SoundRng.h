#pragma once
#include <cstdint>
#include <string_view>

namespace zv::sound {

// The generator's own random source (splitmix64), seeded per sound from its path, so
// a sound comes out the same on every run and variants of one sound still differ.
class SoundRng {
public:
    explicit SoundRng(std::uint64_t seed) : m_State(seed) {}
    static SoundRng ForPath(std::string_view path);

    std::uint64_t Next();
    // Uniform in [-1, 1).
    float Signed();
    // Uniform in [lo, hi).
    float Range(float lo, float hi);
    // Uniform integer in [0, count).
    int Index(int count);

private:
    std::uint64_t m_State;
};

} // namespace zv::sound
