#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class Armature;

// Advances every armature added to it, in the order they were added, in one pass of its
// own (so their events never fire inside another system's walk). An armature leaves the
// clock when it is destroyed. Armatures added during a pass start with the next one;
// removed ones are skipped at once. AdvanceTime allocates nothing.
class AnimationClock {
public:
    AnimationClock() = default;
    ~AnimationClock();
    AnimationClock(const AnimationClock&) = delete;
    AnimationClock& operator=(const AnimationClock&) = delete;

    // An armature belongs to at most one clock; adding moves it.
    void Add(Armature* armature);
    void Remove(Armature* armature);
    bool Contains(const Armature* armature) const;
    std::size_t Count() const;

    // Multiplies every armature's own time scale; below 0 reads as 0.
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale > 0 ? scale : 0; }
    // Seconds advanced since the last Clear.
    double Time() const { return m_Time; }

    void AdvanceTime(float dt);
    // Advances only on the first call of each frame number, so any of several callers may
    // drive the clock in a frame. False when this frame was already advanced.
    bool AdvanceFrame(std::uint64_t frame, float dt);
    // Forgets which frame was advanced last (the frame count restarted, or no caller is left).
    void ForgetFrame() { m_LastFrame = ~std::uint64_t{0}; }
    // Lets go of every armature (they stay as they are), restarts the clock's time and
    // forgets the last frame.
    void Clear();

private:
    void Compact();
    std::vector<Armature*> m_Armatures;
    float m_TimeScale = 1;
    double m_Time = 0;
    int m_Depth = 0;
    std::uint64_t m_LastFrame = ~std::uint64_t{0};
    bool m_HasHoles = false;
};

} // namespace zv
