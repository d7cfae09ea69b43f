#pragma once
#include "engine/core/Ref.h"
#include "game/arena/structures/Turret.h"

class HitBox;

// A turret that circles the local player and slows the monsters it touches.
class WanderingBot : public Turret {
public:
    std::shared_ptr<zv::AudioClip> SlowSound;
    float m_Distance = 0;
    // Radians per second.
    float m_RotationSpeed = 0;
    float m_Angle = 0;

    void Init() override;
    void OnUpdate() override;
    void OnSlowHitBoxHitSomething(Unit* unit);

protected:
    void Awake() override;

private:
    zv::Transform* PlayerTransform();

    zv::Ref<Unit> m_Player;
    zv::Ref<HitBox> m_SlowHitBox;
};
