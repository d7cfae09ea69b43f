/*
 * Steps a list of armatures by scaled time and keeps each armature's m_Clock in agreement with the
 * list. During a pass a removal leaves a null hole so that the indices in use stay valid, and the
 * outermost pass compacts the holes at its end. The clock does not own the armatures; destroying
 * it only detaches them.
 */
#include "engine/anim/AnimationClock.h"

#include <algorithm>

#include "engine/anim/Armature.h"

namespace zv {

AnimationClock::~AnimationClock() {
    Clear();
}

void AnimationClock::Add(Armature* armature) {
    if (!armature || armature->m_Clock == this) return;
    if (armature->m_Clock) armature->m_Clock->Remove(armature);
    armature->m_Clock = this;
    m_Armatures.push_back(armature);
}

void AnimationClock::Remove(Armature* armature) {
    if (!armature || armature->m_Clock != this) return;
    armature->m_Clock = nullptr;
    auto it = std::find(m_Armatures.begin(), m_Armatures.end(), armature);
    if (it == m_Armatures.end()) return;
    if (m_Depth > 0) {
        *it = nullptr;
        m_HasHoles = true;
    } else {
        m_Armatures.erase(it);
    }
}

bool AnimationClock::Contains(const Armature* armature) const {
    return armature && armature->m_Clock == this;
}

std::size_t AnimationClock::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_Armatures.begin(), m_Armatures.end(), [](Armature* a) { return a; }));
}

void AnimationClock::AdvanceTime(float dt) {
    // At a time scale of 0.5, a dt of 0.2 advances 0.1. A negative dt still updates the armatures,
    // with 0 seconds.
    const float scaled = dt > 0 ? dt * m_TimeScale : 0.0f;
    m_Time += scaled;
    const std::size_t n = m_Armatures.size();
    ++m_Depth;
    // Goes by index, because an Add during Update may reallocate the vector.
    for (std::size_t i = 0; i < n; ++i)
        if (Armature* a = m_Armatures[i]) a->Update(scaled);
    if (--m_Depth == 0 && m_HasHoles) Compact();
}

bool AnimationClock::AdvanceFrame(std::uint64_t frame, float dt) {
    if (frame == m_LastFrame) return false;
    m_LastFrame = frame;
    AdvanceTime(dt);
    return true;
}

void AnimationClock::Clear() {
    for (Armature*& a : m_Armatures) {
        if (a) a->m_Clock = nullptr;
        a = nullptr;
    }
    m_Time = 0;
    ForgetFrame();
    // A running pass still indexes up to its saved count, so the vector must keep its size until
    // that pass ends.
    if (m_Depth == 0)
        m_Armatures.clear();
    else
        m_HasHoles = true;
}

void AnimationClock::Compact() {
    std::erase(m_Armatures, nullptr);
    m_HasHoles = false;
}

} // namespace zv
