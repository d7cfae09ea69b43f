/*
 * Turns a ring's transform on each update, then passes every live rider to one update function
 * that all pivots share.
 */
#include "game/arena/Pivot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {
Pivot::RiderUpdate g_RiderUpdate = nullptr;
}

void Pivot::SetRiderUpdate(RiderUpdate update) {
    g_RiderUpdate = update;
}

zv::Transform* Pivot::CachedTransform() {
    if (!m_cachedTransform) m_cachedTransform = &GetTransform();
    return m_cachedTransform;
}

void Pivot::Start() {
    m_Direction = zv::Random::Global().Value() < 0.5f ? 1.0f : -1.0f;
}

void Pivot::OnUpdate(float deltaTime) {
    zv::Transform* t = CachedTransform();
    // The transform holds degrees; the ring's own angle and speed stay in radians.
    m_Rotation = t->LocalRotationZ() * zv::DEG2RAD + m_Direction * RotationSpeed * deltaTime;
    t->SetLocalRotationZ(m_Rotation * zv::RAD2DEG);
    // Counting down keeps the remaining indices valid if a rider's update takes that rider out of
    // the list. The test comes before the decrement, so the unsigned index is never used after
    // wrapping below 0.
    for (std::size_t i = Projectiles.size(); i-- > 0;)
        if (zv::Component* p = Projectiles[i].Get(); p && g_RiderUpdate) g_RiderUpdate(*p, deltaTime);
}
