#pragma once
#include "engine/core/Math.h"
#include "game/arena/MovementBehavior.h"

// Wanders from one random point near the local player to the next (in the circle of radius
// m_Actual around it, kept 50 inside the arena's border).
class TargetRandPosAroundPlayerMovementBehavior : public MovementBehavior {
public:
    int RangeAroundPlayer = 300;
    int RangeRandomization = 100;
    int m_Actual = 0;
    zv::Vec3 m_CurrentTarget;

    void Init(Unit* parent) override;
    zv::Vec2 GetMovement() override;
};
