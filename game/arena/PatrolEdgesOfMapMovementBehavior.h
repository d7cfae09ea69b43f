#pragma once
#include "engine/core/Math.h"
#include "game/arena/MovementBehavior.h"

// Walks round the arena along its outline, m_Actual inside the border, from corner to
// corner in a direction drawn once; long edges are walked in hops of at most
// MaxTargetDistance. A local player that comes within DetectionRange is chased until it
// gets away again; the patrol then goes on from the nearest corner.
class PatrolEdgesOfMapMovementBehavior : public MovementBehavior {
public:
    int EdgeDistance = 300;
    int EdgeRandomization = 100;
    int DetectionRange = 300;
    int MaxTargetDistance = 300;
    bool m_DetectedPlayer = false;
    int m_Actual = 0;
    zv::Vec3 m_CurretnTarget;

    void Init(Unit* parent) override;
    zv::Vec2 GetMovement() override;

private:
    zv::Vec2 GetNewTarget(zv::Vec2 self);
    // The corner the patrol is heading for, or -1 before the first one is chosen.
    int m_Corner = -1;
    int m_Direction = 1;
};
