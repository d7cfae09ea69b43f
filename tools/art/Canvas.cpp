/*
 * Rasterises simple vector shapes into a floating-point RGBA buffer and saves it as PNG. The
 * circle, ellipse, rectangle, polygon, capsule and arc methods each describe themselves as a
 * signed-distance function with a bounding box and hand both to Shape, which works out fill and
 * outline coverage per pixel. Shape, Glow and Blit write through Over, so later calls land on top
 * of earlier ones, while Put overwrites without blending. Bounds and SavePng only read the buffer.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

namespace art {
namespace {

// Turns a distance in pixels into coverage: -0.5 or less gives 1, a pixel centre exactly on the
// border gives 0.5, and 0.5 or more gives 0.
float Cover(float d) {
    return zv::Clamp01(0.5f - d);
}

Vec2 Rotate(Vec2 p, float deg) {
    const float a = deg * zv::DEG2RAD, c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len = Vec2::Dot(ba, ba);
    // Clamping keeps the nearest point between the two ends; a zero-length segment takes 0 and
    // becomes the distance to point a, without dividing by zero.
    const float h = len > 0 ? zv::Clamp01(Vec2::Dot(pa, ba) / len) : 0.0f;
    return (pa - ba * h).Length();
}

} // namespace

Color Shade(Color c, float k) {
    if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
    const float t = std::min(1.0f, k - 1);
    return {zv::Lerp(c.r, 1, t), zv::Lerp(c.g, 1, t), zv::Lerp(c.b, 1, t), c.a};
}

Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(std::size_t(width) * std::size_t(height), Color::Clear()) {}

void Canvas::Over(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height || c.a <= 0) return;
    Color& d = m_Pixels[std::size_t(y) * std::size_t(m_Width) + std::size_t(x)];
    // Source-over for straight alpha: colours are weighted by alpha, then divided by the combined
    // alpha. Half-opaque over half-opaque gives a = 0.75, with the new colour counting for two
    // thirds.
    const float a = c.a + d.a * (1 - c.a);
    if (a <= 0) return;
    d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / a;
    d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / a;
    d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / a;
    d.a = a;
}

void Canvas::Shape(const std::function<float(Vec2)>& distance, float x0, float y0, float x1, float y1,
                   const Style& style) {
    // The outline reaches half its width past the border and the soft edge half a pixel more; this
    // margin keeps the box from cutting them off.
    const float grow = style.Width + 2;
    const int ix0 = std::max(0, int(std::floor(x0 - grow))), iy0 = std::max(0, int(std::floor(y0 - grow)));
    const int ix1 = std::min(m_Width, int(std::ceil(x1 + grow))),
              iy1 = std::min(m_Height, int(std::ceil(y1 + grow)));
    // A clear Line drops the band entirely, so the fill runs right up to the border.
    const float half = style.Line.a > 0 ? style.Width * 0.5f : 0.0f;
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            const float d = distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const float outer = Cover(d - half);
            if (outer <= 0) continue;
            // With Width 3, half is 1.5: a pixel on the border (d = 0) has outer 1 and inner 0 and
            // takes only the line colour, while d = -2 or deeper is pure fill.
            const float inner = half > 0 ? Cover(d + half) : outer;
            // Inside the outline band the line colour shows; further in, the fill.
            Color c;
            const float fillA = style.Fill.a * inner;
            const float lineA = half > 0 ? style.Line.a * (outer - inner) : 0.0f;
            const float a = fillA + lineA;
            if (a <= 0) continue;
            c.r = (style.Fill.r * fillA + style.Line.r * lineA) / a;
            c.g = (style.Fill.g * fillA + style.Line.g * lineA) / a;
            c.b = (style.Fill.b * fillA + style.Line.b * lineA) / a;
            c.a = std::min(1.0f, a);
            Over(x, y, c);
        }
    }
}

void Canvas::Circle(Vec2 centre, float radius, const Style& style) {
    Shape([=](Vec2 p) { return (p - centre).Length() - radius; }, centre.x - radius, centre.y - radius,
          centre.x + radius, centre.y + radius, style);
}

void Canvas::Ellipse(Vec2 centre, Vec2 radii, float rotationDeg, const Style& style) {
    const float r = std::max(radii.x, radii.y);
    Shape(
        [=](Vec2 p) {
            const Vec2 q = Rotate(p - centre, -rotationDeg);
            const Vec2 n{q.x / radii.x, q.y / radii.y};
            const float k = n.Length();
            // First-order distance: the value over its gradient's length.
            const Vec2 g{n.x / radii.x, n.y / radii.y};
            const float gl = g.Length();
            return gl > 1e-6f ? (k - 1) * k / gl : -std::min(radii.x, radii.y);
        },
        centre.x - r, centre.y - r, centre.x + r, centre.y + r, style);
}

void Canvas::RoundRect(Vec2 centre, Vec2 half, float corner, float rotationDeg, const Style& style) {
    const float r = half.Length();
    // A corner can't exceed the shorter half side; at that limit the shape is a pill.
    corner = std::min(corner, std::min(half.x, half.y));
    Shape(
        [=](Vec2 p) {
            const Vec2 q = Rotate(p - centre, -rotationDeg);
            // Measured from the box that is left once the corner radius is taken off. For half
            // {20, 10} and corner 4, a point 25 to the right of the centre has d = {9, -6} and
            // ends up 9 + 0 - 4 = 5 pixels outside.
            const Vec2 d{std::fabs(q.x) - half.x + corner, std::fabs(q.y) - half.y + corner};
            const Vec2 out{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
            return out.Length() + std::min(std::max(d.x, d.y), 0.0f) - corner;
        },
        centre.x - r, centre.y - r, centre.x + r, centre.y + r, style);
}

void Canvas::Polygon(const std::vector<Vec2>& pts, const Style& style) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Shape(
        [&pts](Vec2 p) {
            float best = 1e9f;
            bool inside = false;
            for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec2 a = pts[j], b = pts[i];
                best = std::min(best, SegmentDistance(p, a, b));
                // Even-odd test: each edge crossed by a ray toward +x flips the state, so concave
                // outlines work. A horizontal edge fails the first half, which keeps the division
                // from hitting zero.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                    inside = !inside;
            }
            return inside ? -best : best;
        },
        x0, y0, x1, y1, style);
}

void Canvas::Capsule(Vec2 a, Vec2 b, float radius, const Style& style) {
    Shape([=](Vec2 p) { return SegmentDistance(p, a, b) - radius; }, std::min(a.x, b.x) - radius,
          std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius, style);
}

void Canvas::Arc(Vec2 centre, float radius, float fromDeg, float toDeg, float width, Color color) {
    const Vec2 a = centre + Rotate({radius, 0}, fromDeg);
    const Vec2 b = centre + Rotate({radius, 0}, toDeg);
    Style s;
    s.Fill = color;
    s.Line = Color::Clear();
    s.Width = 0;
    Shape(
        [=](Vec2 p) {
            const Vec2 q = p - centre;
            float ang = std::atan2(q.y, q.x) * zv::RAD2DEG;
            // atan2 gives -180 to 180, so whole turns are added until the angle reaches the arc's
            // start. For an arc from 180 to 360, straight up arrives as -90 and becomes 270,
            // inside the sweep.
            while (ang < fromDeg)
                ang += 360;
            if (ang <= toDeg) return std::fabs(q.Length() - radius) - width * 0.5f;
            // Outside the sweep, the distance to the nearer end point gives the stroke round caps.
            return std::min((p - a).Length(), (p - b).Length()) - width * 0.5f;
        },
        centre.x - radius - width, centre.y - radius - width, centre.x + radius + width,
        centre.y + radius + width, s);
}

void Canvas::Glow(Vec2 centre, float radius, Color color) {
    const int x0 = std::max(0, int(centre.x - radius)), x1 = std::min(m_Width, int(centre.x + radius + 1));
    const int y0 = std::max(0, int(centre.y - radius)), y1 = std::min(m_Height, int(centre.y + radius + 1));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float t = zv::Clamp01(
                1 - (Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre).Length() /
                        radius);
            Over(x, y, WithAlpha(color, color.a * t * t));
        }
    }
}

void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.m_Height; ++sy)
        for (int sx = 0; sx < src.m_Width; ++sx)
            Over(x + sx, y + sy, src.At(sx, sy));
}

void Canvas::Put(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.m_Height; ++sy) {
        for (int sx = 0; sx < src.m_Width; ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= m_Width || dy >= m_Height) continue;
            // Clear source pixels are copied too, so unlike Blit this can erase what was here.
            m_Pixels[std::size_t(dy) * std::size_t(m_Width) + std::size_t(dx)] = src.At(sx, sy);
        }
    }
}

void Canvas::Bounds(int& x0, int& y0, int& x1, int& y1) const {
    // Starts inside out so that the first hit sets all four edges. The far edges are exclusive: a
    // single pixel at (3, 4) gives 3, 4, 4, 5.
    x0 = m_Width;
    y0 = m_Height;
    x1 = 0;
    y1 = 0;
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            if (At(x, y).a < 1.0f / 255.0f) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    if (x1 <= x0) x0 = y0 = x1 = y1 = 0;
}

bool Canvas::SavePng(const std::string& path) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_Width, m_Height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const auto channel = [](float v) { return Uint8(std::lround(zv::Clamp01(v) * 255.0f)); };
    for (int y = 0; y < m_Height; ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond four bytes per pixel.
        Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < m_Width; ++x) {
            const Color c = At(x, y);
            // Fully clear pixels keep no colour, so the files compress well.
            const bool clear = c.a < 0.5f / 255.0f;
            row[x * 4 + 0] = clear ? 0 : channel(c.r);
            row[x * 4 + 1] = clear ? 0 : channel(c.g);
            row[x * 4 + 2] = clear ? 0 : channel(c.b);
            row[x * 4 + 3] = channel(c.a);
        }
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> out;
    const bool star = inner != outer;
    // A star alternates outer and inner radii, so 5 points need 10 vertices, 36 degrees apart.
    const int n = star ? points * 2 : points;
    for (int i = 0; i < n; ++i) {
        const float r = star && (i % 2) ? inner : outer;
        // The -90 puts the first vertex straight up, since y points down.
        const float a = (rotationDeg - 90 + 360.0f * float(i) / float(n)) * zv::DEG2RAD;
        out.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return out;
}

} // namespace art
