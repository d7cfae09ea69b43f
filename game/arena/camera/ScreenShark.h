#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/HitType.h"

namespace zv {
class CameraFollow;
}

class Unit;

// Shakes the arena camera briefly when the local player loses health. The run flow ticks it
// each frame; a pause freezes it with its last offset.
class ScreenShark : public zv::Component {
public:
    static constexpr float PLAYER_HIT_INTENSITY = 5;
    static constexpr float SHAKE_DURATION = 0.1f;

    // The camera whose view offset the shake moves.
    zv::Ref<zv::CameraFollow> cameraOffset;

    // The local player's damage notification: a shake of 5 for 0.1 s, unless one at least
    // as strong or as long runs.
    void OnPlayerTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction, float knockback_amount,
                            bool is_crit, bool is_miss, bool is_dodge, bool is_protected, float effect_scale,
                            HitType hit_type);
    // A shake scaled by the damage, up to 3 (nothing subscribes it).
    void OnUnitTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction, float knockback_amount,
                          bool is_crit, bool is_miss, bool is_dodge, bool is_protected, float effect_scale,
                          HitType hit_type);
    // Replaces the running shake when both values are greater.
    void Shake(float intensity, float duration);
    void OnUpdate(float deltaTime);

    float Intensity() const { return m_CameraShakeIntensity; }
    float Duration() const { return m_CameraShakeDuration; }

private:
    void SetOffset(zv::Vec2 offset);

    float m_CameraShakeIntensity = 0;
    float m_CameraShakeDuration = 0;
    zv::Vec2 m_Offset;
};
