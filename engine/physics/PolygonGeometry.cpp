/*
 * Answers inside, distance, winding and bounds questions about a list of points whose last point
 * joins back to the first, and cuts such an outline into convex pieces. Nothing is kept between
 * calls. The signed area settles the winding: DistanceToBorder uses it to turn edge normals
 * outward, and Decompose to reverse clockwise input so that its corner tests can assume
 * counter-clockwise order.
 */
#include "engine/physics/PolygonGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Strictly inside triangle abc (counter-clockwise).
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // A point on an edge gives a zero cross product and counts as outside, so a corner that merely
    // touches a candidate ear does not block it.
    return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) > 0;
}

} // namespace

bool PolygonGeometry::Contains(std::span<const Vec2> poly, Vec2 p) {
    const std::size_t n = poly.size();
    if (n < 3) return false;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Only a strictly higher end counts as above, so a corner shared by two edges is not
        // counted twice when the ray passes through it. Horizontal edges never pass this test,
        // which also keeps the divisor below from being zero.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            // The ray runs toward larger x. For the square (0,0) (2,0) (2,2) (0,2) and p = (1,1),
            // the edge at x = 2 flips the result and the one at x = 0 does not, so p is inside.
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

float PolygonGeometry::SignedArea2(std::span<const Vec2> poly) {
    // For the unit square from (0,0) counter-clockwise the terms are 0, 1, 1 and 0: the sum 2 is
    // twice its area.
    float s = 0;
    for (std::size_t i = 0, n = poly.size(); i < n; ++i)
        s += Cross(poly[i], poly[(i + 1) % n]);
    return s;
}

BorderDistance PolygonGeometry::DistanceToBorder(std::span<const Vec2> poly, Vec2 p) {
    BorderDistance r;
    const std::size_t n = poly.size();
    if (n < 2) return r;
    const float winding = SignedArea2(poly) >= 0 ? 1.0f : -1.0f;
    float best = std::numeric_limits<float>::max();
    Vec2 edgeNormal;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const Vec2 ab = b - a;
        const float len2 = ab.SqrLength();
        // Projects p onto the edge's line; a zero-length edge takes its start point instead of
        // dividing by zero. The clamp then keeps the result on the edge: for a = (0,0), b = (4,0)
        // and p = (6,3), t is 1.5, becomes 1, and the nearest point is (4,0).
        float t = len2 > 0 ? Vec2::Dot(p - a, ab) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vec2 c = a + ab * t;
        const float d2 = (p - c).SqrLength();
        // On a tie the earlier edge wins, which decides the normal used at a corner.
        if (d2 < best) {
            best = d2;
            r.Closest = c;
            // Right-hand normal of a counter-clockwise edge points outward.
            edgeNormal = Vec2{ab.y, -ab.x}.Normalized() * winding;
        }
    }
    r.Distance = std::sqrt(best);
    r.Inside = Contains(poly, p);
    // Closer than this, the difference between p and Closest is too short to give a dependable
    // direction.
    if (r.Distance > 1e-5f) {
        r.Normal = r.Inside ? (r.Closest - p) / r.Distance : (p - r.Closest) / r.Distance;
    } else {
        r.Normal = edgeNormal;
    }
    return r;
}

bool PolygonGeometry::IsConvex(std::span<const Vec2> poly) {
    const std::size_t n = poly.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float c = Cross(poly[(i + 1) % n] - poly[i], poly[(i + 2) % n] - poly[(i + 1) % n]);
        // Nearly straight corners have no say, so extra points along a side do not make a convex
        // outline fail. If no corner turns at all, sign stays 0 and the result is false.
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return sign != 0;
}

Rect PolygonGeometry::Bounds(std::span<const Vec2> poly) {
    if (poly.empty()) return {};
    float x0 = poly[0].x, y0 = poly[0].y, x1 = x0, y1 = y0;
    for (const Vec2& v : poly) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool PolygonGeometry::Decompose(std::span<const Vec2> polygon, int maxVertices, float minArea,
                                std::vector<std::vector<Vec2>>& pieces) {
    // Cleared ahead of the early return, so a call that fails leaves no pieces from an earlier
    // one.
    pieces.clear();
    // Drop repeated points (and a closing point equal to the first).
    std::vector<Vec2> pts;
    pts.reserve(polygon.size());
    // The threshold is a squared length: points within 0.0001 units of the last one kept are
    // dropped.
    for (const Vec2& v : polygon)
        if (pts.empty() || (v - pts.back()).SqrLength() > 1e-8f) pts.push_back(v);
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-8f)
        pts.pop_back();
    // A maxVertices of 2 would make the fan's step 0, and its loop would never advance.
    if (pts.size() < 3 || maxVertices < 3) return false;
    if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());

    auto keep = [&](std::vector<Vec2> piece) {
        if (SignedArea2(piece) * 0.5f >= minArea) pieces.push_back(std::move(piece));
    };

    if (IsConvex(pts)) {
        // Each piece is the first point plus up to step + 1 further ones, and neighbouring pieces
        // share a point so that no gap opens. Six points with maxVertices 4 give step 2 and the
        // pieces 0 1 2 3 and 0 3 4 5.
        const std::size_t step = static_cast<std::size_t>(maxVertices) - 2;
        for (std::size_t start = 1; start + 1 < pts.size(); start += step) {
            std::vector<Vec2> piece{pts[0]};
            for (std::size_t k = start; k < pts.size() && k <= start + step; ++k)
                piece.push_back(pts[k]);
            keep(std::move(piece));
        }
        return !pieces.empty();
    }

    // Ear clipping on the counter-clockwise outline.
    std::vector<std::size_t> idx(pts.size());
    for (std::size_t i = 0; i < idx.size(); ++i)
        idx[i] = i;
    std::size_t guard = 0;
    while (idx.size() > 3 && guard < idx.size() * idx.size() + 8) {
        bool clipped = false;
        // Removing a corner changes the angles at both its neighbours, so the scan starts again
        // after each clip.
        for (std::size_t i = 0; i < idx.size(); ++i) {
            const std::size_t ip = idx[(i + idx.size() - 1) % idx.size()], ic = idx[i],
                              in = idx[(i + 1) % idx.size()];
            const Vec2 a = pts[ip], b = pts[ic], c = pts[in];
            const float cr = Cross(b - a, c - b);
            if (cr < 0) continue; // reflex corner
            bool blocked = false;
            if (cr > 0) {
                // Another remaining corner inside the triangle means that cutting here would take
                // away area outside the polygon.
                for (std::size_t k : idx) {
                    if (k == ip || k == ic || k == in) continue;
                    if (InTriangle(pts[k], a, b, c)) {
                        blocked = true;
                        break;
                    }
                }
            }
            if (blocked) continue;
            // Clipped pieces are triangles, so they meet maxVertices without a check. A straight
            // corner has no area and is removed without making a piece.
            if (cr > 0) keep({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what was clipped
        ++guard;
    }
    // The last three corners form the final triangle; if the loop stopped with more left, they are
    // not added.
    if (idx.size() == 3) keep({pts[idx[0]], pts[idx[1]], pts[idx[2]]});
    return !pieces.empty();
}

} // namespace zv
