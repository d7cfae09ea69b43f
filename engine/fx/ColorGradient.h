#pragma once
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace zv {

struct GradientKey {
    float Time = 0; // 0..1 of a particle's life
    Color Value;
};

// A colour ramp over 0..1 with up to MAX_KEYS keys, linear between them and held past the
// ends. A fixed array, so copying one into a running system allocates nothing.
class ColorGradient {
public:
    static constexpr int MAX_KEYS = 8;

    ColorGradient() : ColorGradient(Color::White()) {}
    explicit ColorGradient(Color constant);
    ColorGradient(Color from, Color to);

    // Keys sorted by time; false (gradient unchanged) when empty or more than MAX_KEYS.
    bool SetKeys(std::span<const GradientKey> keys);
    int KeyCount() const { return m_Count; }
    const GradientKey& Key(int i) const { return m_Keys[static_cast<std::size_t>(i)]; }

    Color Evaluate(float t) const;
    bool operator==(const ColorGradient& o) const;

private:
    std::array<GradientKey, MAX_KEYS> m_Keys{};
    int m_Count = 0;
};

} // namespace zv
