/*
 * Keeps a single shake as an intensity and a remaining time. The damage handlers and Shake may
 * replace it with a stronger one, and OnUpdate counts it down while giving the camera a new random
 * offset each tick.
 */
#include "game/arena/camera/ScreenShark.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/CameraFollow.h"

void ScreenShark::OnPlayerTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction,
                                     float knockback_amount, bool is_crit, bool is_miss, bool is_dodge,
                                     bool is_protected, float effect_scale, HitType hit_type) {
    (void)unit, (void)knockback_direction, (void)knockback_amount, (void)is_crit, (void)is_miss,
        (void)is_dodge, (void)is_protected, (void)effect_scale, (void)hit_type;
    if (value == 0) return;
    // Both values must be lower, so a second hit during a running player shake neither restarts
    // nor extends it.
    if (m_CameraShakeIntensity < PLAYER_HIT_INTENSITY && m_CameraShakeDuration < SHAKE_DURATION) {
        m_CameraShakeIntensity = PLAYER_HIT_INTENSITY;
        m_CameraShakeDuration = SHAKE_DURATION;
    }
}

void ScreenShark::OnUnitTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction,
                                   float knockback_amount, bool is_crit, bool is_miss, bool is_dodge,
                                   bool is_protected, float effect_scale, HitType hit_type) {
    (void)unit, (void)knockback_direction, (void)knockback_amount, (void)is_crit, (void)is_miss,
        (void)is_dodge, (void)is_protected, (void)effect_scale, (void)hit_type;
    // Damage 6 gives intensity 2, and from 9 upward it stays at 3. Zero or negative damage never
    // exceeds the current intensity and starts nothing.
    const float s = std::min(static_cast<float>(value) / 3.0f, 3.0f);
    if (s > m_CameraShakeIntensity && m_CameraShakeDuration < SHAKE_DURATION) {
        m_CameraShakeIntensity = s;
        m_CameraShakeDuration = SHAKE_DURATION;
    }
}

void ScreenShark::Shake(float intensity, float duration) {
    if (intensity > m_CameraShakeIntensity && duration > m_CameraShakeDuration) {
        m_CameraShakeIntensity = intensity;
        m_CameraShakeDuration = duration;
    }
}

void ScreenShark::OnUpdate(float deltaTime) {
    // Tested before the pause, so a shake that has run out is cleared even while time stands
    // still. The last offset lasts until the tick after the one that used up the time.
    if (m_CameraShakeDuration <= 0) {
        m_CameraShakeIntensity = 0;
        m_CameraShakeDuration = 0;
        SetOffset({});
        return;
    }
    if (zv::Time::TimeScale() <= 0) return;
    m_CameraShakeDuration -= deltaTime;
    zv::Random& random = zv::Random::Global();
    const float u = random.Range(0.0f, 1.0f);
    const float v = random.Range(0.0f, 1.0f);
    // Both draws lie between 0 and 1, so intensity 5 shifts the view by up to 5 along each axis.
    m_Offset = {u, v};
    SetOffset(m_Offset * m_CameraShakeIntensity);
}

void ScreenShark::SetOffset(zv::Vec2 offset) {
    if (zv::CameraFollow* camera = cameraOffset.Get()) camera->SetOffset(offset);
}
