#pragma once
#include "engine/core/Math.h"
#include "engine/core/ReferenceScreen.h"

namespace zv {

// An orthographic 2D camera. The view is centred on Position + Offset and shows
// 2 * Size world units from the bottom to the top of the viewport; the width
// follows the viewport's aspect. World y points up, screen y points down.
class Camera2D {
public:
    // Half the visible height in world units. The default shows the portrait
    // reference height of 1136 units, one unit per reference pixel.
    float Size = float(REFERENCE_SCREEN_HEIGHT) / 2;
    Vec2 Position;
    // Added to Position, so a follow target can be framed off-centre.
    Vec2 Offset;

    Vec2 Center() const { return Position + Offset; }

    // Screen pixels per world unit in the given viewport (0 for an empty view).
    float PixelsPerUnit(const Rect& viewport) const;
    // A world point to viewport pixels (viewport.x, viewport.y is the top-left corner).
    Vec2 WorldToScreen(Vec2 world, const Rect& viewport) const;
    // The inverse; an empty view or a non-positive Size maps everything to Center().
    Vec2 ScreenToWorld(Vec2 screen, const Rect& viewport) const;
};

} // namespace zv
