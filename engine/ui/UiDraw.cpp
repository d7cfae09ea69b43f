/*
 * Turns rectangles and polygons in an element's local units into renderer calls through its screen
 * matrix. Quad picks the route: an untextured, unrotated rectangle becomes a plain fill, other
 * untextured ones go to Polygon, and textured ones are split into centre, size, angle and flip for
 * a sprite draw.
 */
#include "engine/ui/UiDraw.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace zv {

namespace {
Uint8 Channel(float v) {
    // Clamping first keeps the value inside a byte; 0.5 gives 127.5, which rounds to 128.
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}
} // namespace

Rect UiDraw::ScreenBounds(const Affine2& m, const Rect& r) {
    // All four corners are needed, since under rotation any of them can be the extreme one. Taking
    // min and max also keeps the size non-negative when the matrix flips y.
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                 m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UiDraw::FitAspect(Rect local, const Rect& source) {
    if (source.w <= 0 || source.h <= 0 || local.w <= 0 || local.h <= 0) return local;
    float aspect = source.w / source.h;
    // A local 200 x 100 with a square source has ratio 2 > 1, so the width shrinks to 100 and x
    // moves in by 50.
    if (local.w / local.h > aspect) {
        float w = local.h * aspect;
        local.x += (local.w - w) * 0.5f;
        local.w = w;
    } else {
        float h = local.w / aspect;
        local.y += (local.h - h) * 0.5f;
        local.h = h;
    }
    return local;
}

void UiDraw::Quad(Renderer& r, const Affine2& m, const Rect& local, const Texture* texture,
                  const Rect* source, Color color) {
    if (!r.HasBackend() || color.a <= 0 || local.w == 0 || local.h == 0) return;
    Vec2 ax = m.ApplyVector({1, 0}), ay = m.ApplyVector({0, 1});
    float sx = ax.Length(), sy = ay.Length();
    // A collapsed axis has no usable direction for the angle below.
    if (sx < 1e-6f || sy < 1e-6f) return;
    if (!texture && std::fabs(m.B) < 1e-6f && std::fabs(m.C) < 1e-6f) {
        // Axis-aligned: the renderer's rectangle fill is far cheaper than triangles.
        r.FillRect(ScreenBounds(m, local), color);
        return;
    }
    if (!texture) {
        Vec2 pts[4] = {{local.x, local.y},
                       {local.x + local.w, local.y},
                       {local.x + local.w, local.y + local.h},
                       {local.x, local.y + local.h}};
        Polygon(r, m, pts, 4, color);
        return;
    }
    Vec2 c = m.Apply({local.x + local.w * 0.5f, local.y + local.h * 0.5f});
    float w = std::fabs(local.w) * sx, h = std::fabs(local.h) * sy;
    // Screen y points down, so an unmirrored element has a negative determinant.
    float angle = std::atan2(-ax.y, ax.x) * RAD2DEG;
    // Mirroring is not part of the angle, so it is passed as a flip; the angle follows the
    // mirrored x axis.
    Flip flip = m.Determinant() > 0 ? Flip::Horizontal : Flip::None;
    r.DrawSprite(texture, source, {c.x - w * 0.5f, c.y - h * 0.5f, w, h}, angle, flip, color);
}

void UiDraw::Polygon(Renderer& r, const Affine2& m, const Vec2* points, int count, Color color) {
    if (!r.HasBackend() || count < 3 || color.a <= 0) return;
    count = std::min(count, 64);
    SDL_Vertex v[64];
    int idx[3 * 62];
    SDL_Color col{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    for (int i = 0; i < count; ++i) {
        Vec2 p = m.Apply(points[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, col, {0, 0}};
    }
    int n = 0;
    // A fan around point 0, which is why the shape must be convex: 5 points give 0-1-2, 0-2-3 and
    // 0-3-4. The cap of 64 points gives 62 triangles, exactly what idx holds.
    for (int i = 1; i + 1 < count; ++i) {
        idx[n++] = 0;
        idx[n++] = i;
        idx[n++] = i + 1;
    }
    SDL_RenderGeometry(r.Native(), nullptr, v, count, idx, n);
}

} // namespace zv
