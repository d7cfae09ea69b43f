/*
 * Keeps only the direction of the joystick slot's input, so a half-pushed stick counts as fully
 * pushed.
 */
#include "game/arena/players/PlayerInput.h"

#include "game/arena/players/PlayerHooks.h"

zv::Vec2 PlayerInput::GetMovement() {
    const auto& input = PlayerHooks::Instance().JoystickInput;
    if (!input) return {};
    const zv::Vec2 v = input();
    if (v.x == 0.0f && v.y == 0.0f) return {};
    return v.Normalized();
}
