#pragma once
#include "game/arena/MovementBehavior.h"

// Walks straight at the local player; stands still once closer than 5 units.
class FollowPlayerMovementBehavior : public MovementBehavior {
public:
    zv::Vec2 GetMovement() override;
};
