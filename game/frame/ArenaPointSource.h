#pragma once
#include "engine/core/Math.h"

// What the arena's spawn area answers: random points inside the arena. The
// spawn area registers itself with ExtensionsStatic::SetSpawnArea when it
// starts and takes itself back when it goes.
class ArenaPointSource {
public:
    virtual ~ArenaPointSource() = default;
    // A point inside the arena at least distance away from the edge it was drawn from.
    virtual zv::Vec2 GetRandomPointDistanceEdge(float distance) = 0;
    // A point in the circle of radius around center, the centre first moved inward so the
    // circle keeps edge away from the border.
    virtual zv::Vec2 GetRandomPointInsideCircle(zv::Vec2 center, float radius, float edge) = 0;
};
