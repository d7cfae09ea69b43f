#pragma once
#include "game/arena/MovementBehavior.h"

// Keeps a drawn distance from the local player: backs away when it comes nearer, closes in
// when it goes farther.
class StayInRangeFromPlayerMovementBehavior : public MovementBehavior {
public:
    int TargetRange = 300;
    int TargetRangeRandomization = 100;
    float m_ActualTargetRange = 0;

    void Init(Unit* parent) override;
    zv::Vec2 GetMovement() override;
};
