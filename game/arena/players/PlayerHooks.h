#pragma once
#include <functional>

#include "engine/core/Math.h"

class PlayerController;

// What the player characters reach of the in-run screens, which stand above the arena:
// the screens fill these slots when they load. An empty slot does nothing (the joystick
// then reads zero).
class PlayerHooks {
public:
    static PlayerHooks& Instance();

    // The on-screen joystick's input, zero while it rests.
    std::function<zv::Vec2()> JoystickInput;
    // Lets go of a held joystick, so its input reads zero.
    std::function<void()> ReleaseJoystick;
    // A rising health number over a character that healed.
    std::function<void(int value, zv::Vec2 position, PlayerController* player)> ShowHealthTip;

    // Drops every slot (tests, the game scene's end).
    void Clear() { *this = PlayerHooks(); }
};
