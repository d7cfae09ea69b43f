/*
 * Converts between world units and viewport pixels around the camera's centre, using one scale for
 * both axes. PixelsPerUnit returns 0 for an empty view, which ScreenToWorld must catch before
 * dividing.
 */
#include "engine/render/Camera2D.h"

namespace zv {

float Camera2D::PixelsPerUnit(const Rect& viewport) const {
    if (Size <= 0.0f || viewport.h <= 0.0f) return 0.0f;
    // A Size of 5 in a view 100 pixels high shows 10 units, so each takes 10 pixels.
    return viewport.h / (2.0f * Size);
}

Vec2 Camera2D::WorldToScreen(Vec2 world, const Rect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    const Vec2 c = Center();
    return {viewport.x + viewport.w * 0.5f + (world.x - c.x) * ppu,
            viewport.y + viewport.h * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera2D::ScreenToWorld(Vec2 screen, const Rect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    const Vec2 c = Center();
    if (ppu <= 0.0f) return c;
    return {c.x + (screen.x - viewport.x - viewport.w * 0.5f) / ppu,
            c.y - (screen.y - viewport.y - viewport.h * 0.5f) / ppu};
}

} // namespace zv
