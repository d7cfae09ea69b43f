#pragma once
#include "engine/core/Math.h"
#include "game/arena/MovementBehavior.h"

// Wanders from one random arena point to the next; in Live mode only inside the safe
// circle, taking a new target as soon as the shrinking circle leaves the old one outside.
class TargetRandPosMovementBehavior : public MovementBehavior {
public:
    zv::Vec3 CurrentTarget() const { return m_CurrentTarget; }
    void SetCurrentTarget(zv::Vec3 target) { m_CurrentTarget = target; }

    zv::Vec2 GetMovement() override;

private:
    zv::Vec3 m_CurrentTarget;
};
