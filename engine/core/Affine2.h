#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace zv {

// A 2D affine map: p' = (A x + C y + Tx, B x + D y + Ty).
struct Affine2 {
    float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;
    Vec2 Apply(Vec2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {A * v.x + C * v.y, B * v.x + D * v.y}; }
    float Determinant() const { return A * D - B * C; }
    // this after o: (this * o)(p) = this(o(p)).
    Affine2 operator*(const Affine2& o) const {
        return {A * o.A + C * o.B, B * o.A + D * o.B,        A * o.C + C * o.D,
                B * o.C + D * o.D, A * o.Tx + C * o.Ty + Tx, B * o.Tx + D * o.Ty + Ty};
    }
    // The inverse; a flattened map (zero scale) maps everything to its translation's origin.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float inv = 1.0f / det;
        Affine2 r{D * inv, -B * inv, -C * inv, A * inv, 0, 0};
        r.Tx = -(r.A * Tx + r.C * Ty);
        r.Ty = -(r.B * Tx + r.D * Ty);
        return r;
    }
    // Translate, then rotate by degrees (counter-clockwise, y up), then scale.
    static Affine2 Trs(Vec2 t, float degrees, Vec2 s) {
        float rad = degrees * DEG2RAD, c = std::cos(rad), n = std::sin(rad);
        return {c * s.x, n * s.x, -n * s.y, c * s.y, t.x, t.y};
    }
    static Affine2 FromTrs(float x, float y, float degrees, float scaleX, float scaleY) {
        return Trs({x, y}, degrees, {scaleX, scaleY});
    }
};

} // namespace zv
