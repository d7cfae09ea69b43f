#pragma once
#include <cstdint>

#include "engine/core/Math.h"

struct SDL_Rect;
struct SDL_Surface;

namespace zv {

// Textured quads drawn straight into a 32-bit surface, for the software path: SDL's software
// renderer turns a copied picture by way of two scratch pictures made for every draw, and
// scales one that crosses the surface's edge into a scratch picture first, which made the
// arena's turned armature parts the most expensive thing in a frame.
//
// Each pixel whose centre lies inside the quad takes the picture's nearest texel (SDL's
// default sampling), multiplied by the tint and alpha-blended with the arithmetic of SDL's
// software blits. A quad whose sides run along the pixel axes is placed as SDL places a
// copied rectangle (its corner and size cut to whole pixels), so upright pictures land on
// the pixels SDL's own copy gives them.
struct SurfaceTint {
    std::uint8_t R = 255, G = 255, B = 255, A = 255;
};

// The picture's part the quad shows, in fractions of its size (u0 > u1 mirrors it).
struct SurfaceUv {
    float U0 = 0, V0 = 0, U1 = 1, V1 = 1;
};

// True when `picture` can be drawn into `target` by DrawSurfaceQuad: both 32 bits a pixel
// with the same channel layout, alpha in the top byte, neither needing a lock, and the picture
// small enough for the fixed-point texel steps.
bool CanDrawSurfaceQuads(const SDL_Surface& target, const SDL_Surface& picture);

// Draws the quad (corners top-left, top-right, bottom-right, bottom-left on the target, the
// last following from the first three) within `clip`, a rectangle inside the target. False,
// with nothing drawn, when the corners are not a parallelogram.
bool DrawSurfaceQuad(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& picture,
                     const Vec2 (&corners)[4], const SurfaceUv& uv, SurfaceTint tint);

// Blends one colour (its alpha ignored) over `count` pixels of a row of such a surface, the
// alpha starting at alpha16 (16.16 fixed point, 0 to 255) and stepping by step16 from pixel to
// pixel, with the arithmetic of SDL's blended fills: out = c * a / 255 + dst * (255 - a) / 255
// for every channel, alpha included (its c taken as 255). `colour` is in the surface's layout,
// alpha in the top byte.
void BlendColourSpan(std::uint32_t* row, int count, std::uint32_t colour, std::int32_t alpha16,
                     std::int32_t step16);

} // namespace zv
