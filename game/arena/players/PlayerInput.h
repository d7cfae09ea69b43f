#pragma once
#include "game/arena/MovementBehavior.h"

// The local player's movement: the on-screen joystick's direction, normalised; zero while
// the stick rests.
class PlayerInput : public MovementBehavior {
public:
    zv::Vec2 GetMovement() override;
};
