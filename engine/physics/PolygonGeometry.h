#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace zv {

// The nearest point of a polygon's border to a given point.
struct BorderDistance {
    float Distance = 0;  // to the border, never negative
    Vec2 Closest;        // the nearest border point
    Vec2 Normal;         // outward unit normal of the border at Closest
    bool Inside = false; // the point lies inside the polygon
};

// Plain geometry on simple polygons (either winding, convex or not), in world units.
class PolygonGeometry {
public:
    // Even-odd rule; a point exactly on the border may go either way.
    static bool Contains(std::span<const Vec2> polygon, Vec2 point);

    // Distance from the point to the nearest edge. For a point inside, Normal points from the
    // point towards the border; for one outside, from the border towards the point; on the
    // border it is the edge's outward normal. Fewer than two points give a zero result.
    static BorderDistance DistanceToBorder(std::span<const Vec2> polygon, Vec2 point);

    // Twice the signed area: positive for counter-clockwise.
    static float SignedArea2(std::span<const Vec2> polygon);
    static bool IsConvex(std::span<const Vec2> polygon);

    // Splits a simple polygon into convex pieces of at most maxVertices points, each
    // counter-clockwise (a fan for a convex polygon, ear clipping otherwise). Slivers whose
    // area is below minArea are dropped. Returns false when nothing usable is left.
    static bool Decompose(std::span<const Vec2> polygon, int maxVertices, float minArea,
                          std::vector<std::vector<Vec2>>& pieces);

    // Axis-aligned bounds of the points.
    static Rect Bounds(std::span<const Vec2> polygon);
};

} // namespace zv
