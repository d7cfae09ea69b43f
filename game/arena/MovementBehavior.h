#pragma once
#include "engine/core/Math.h"
#include "game/arena/Behavior.h"

// Tells its unit where to walk. The direction need not be normalised: the unit scales it
// to its speed. The base stands still.
class MovementBehavior : public Behavior {
public:
    // A target counts as reached within this many world units.
    static constexpr int EQUALITY_PRECISION = 10;

    virtual zv::Vec2 GetMovement() { return {}; }
};
