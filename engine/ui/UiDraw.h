#pragma once
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace zv {

class Renderer;
class Texture;

// Drawing helpers for graphics: a local rectangle through an element's screen matrix.
// Rotation and mirroring come from the matrix; nothing here allocates.
class UiDraw {
public:
    // The texture's source rectangle (all of it when null) over the local rectangle; a null
    // texture fills the rectangle with the colour.
    static void Quad(Renderer& r, const Affine2& toScreen, const Rect& local, const Texture* texture,
                     const Rect* source, Color color);
    // A solid convex polygon given in local units (at most 64 points).
    static void Polygon(Renderer& r, const Affine2& toScreen, const Vec2* points, int count, Color color);
    // Screen bounding box of a local rectangle.
    static Rect ScreenBounds(const Affine2& toScreen, const Rect& local);
    // The widest rectangle of the source's aspect centred in the local one; the local one as
    // it is when either is empty.
    static Rect FitAspect(Rect local, const Rect& source);
};

} // namespace zv
