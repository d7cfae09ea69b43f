#pragma once
#include "engine/core/Math.h"
#include "game/arena/MovementBehavior.h"

// Hovers at a fixed offset from the local player, drawn once per instance: anywhere in the
// square of half-side m_Actual, or on the circle of that radius when AllowWithin is false.
class FollowRandPosAroundPlayerMovementBehavior : public MovementBehavior {
public:
    int RangeAroundPlayer = 200;
    int RangeRandomization = 0;
    bool AllowWithin = true;
    int m_Actual = 0;
    zv::Vec3 m_DistanceFormPlayer;

    void Init(Unit* parent) override;
    zv::Vec2 GetMovement() override;
};
