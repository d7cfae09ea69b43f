/*
 * Holds a short list of colour keys and blends between the two around a given time. The
 * constructors leave at least one key and SetKeys refuses an empty list, so Evaluate can read the
 * first key unchecked. Evaluate also relies on the time order that SetKeys establishes.
 */
#include "engine/fx/ColorGradient.h"

#include <algorithm>

namespace zv {

ColorGradient::ColorGradient(Color constant) {
    m_Keys[0] = {0, constant};
    m_Count = 1;
}

ColorGradient::ColorGradient(Color from, Color to) {
    m_Keys[0] = {0, from};
    m_Keys[1] = {1, to};
    m_Count = 2;
}

bool ColorGradient::SetKeys(std::span<const GradientKey> keys) {
    if (keys.empty() || keys.size() > static_cast<std::size_t>(MAX_KEYS)) return false;
    std::copy(keys.begin(), keys.end(), m_Keys.begin());
    m_Count = static_cast<int>(keys.size());
    // Stable, so keys sharing a time keep their given order and form a hard step.
    std::stable_sort(m_Keys.begin(), m_Keys.begin() + m_Count,
                     [](const GradientKey& a, const GradientKey& b) { return a.Time < b.Time; });
    return true;
}

Color ColorGradient::Evaluate(float t) const {
    if (t <= m_Keys[0].Time) return m_Keys[0].Value;
    for (int i = 1; i < m_Count; ++i) {
        const GradientKey& b = m_Keys[static_cast<std::size_t>(i)];
        if (t < b.Time) {
            const GradientKey& a = m_Keys[static_cast<std::size_t>(i - 1)];
            // Here a.Time <= t < b.Time, so the divisor is above zero. Keys at 0.2 and 0.6 with t
            // = 0.3 give f = 0.25.
            const float f = (t - a.Time) / (b.Time - a.Time);
            return {Lerp(a.Value.r, b.Value.r, f), Lerp(a.Value.g, b.Value.g, f),
                    Lerp(a.Value.b, b.Value.b, f), Lerp(a.Value.a, b.Value.a, f)};
        }
    }
    return m_Keys[static_cast<std::size_t>(m_Count - 1)].Value;
}

bool ColorGradient::operator==(const ColorGradient& o) const {
    if (m_Count != o.m_Count) return false;
    for (int i = 0; i < m_Count; ++i) {
        const auto& a = m_Keys[static_cast<std::size_t>(i)];
        const auto& b = o.m_Keys[static_cast<std::size_t>(i)];
        if (a.Time != b.Time || !(a.Value == b.Value)) return false;
    }
    return true;
}

} // namespace zv
