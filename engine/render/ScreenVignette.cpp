/*
 * Tints the edges of the view with one colour whose opacity grows with the distance from the
 * centre. Draw samples OpacityAt at the vertices of a fixed grid, keeps the triangles that show
 * something, then hands the mesh to SDL or, on an offscreen surface with a fitting pixel layout,
 * lets DrawStraight blend the same cells row by row. Both ways use the alphas in m_Vertices, so
 * the mesh is built before either runs. The material is read again on each draw, so a change shows
 * in the next one.
 */
#include "engine/render/ScreenVignette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/render/SurfaceQuad.h"

namespace zv {
namespace {
// Mesh columns and rows: fine enough that the shading between vertices looks round.
constexpr int COLUMNS = 12;
constexpr int ROWS = 20;
} // namespace

int ScreenVignette::MultiplierId() {
    static const int id = Material::PropertyId("_multiplier");
    return id;
}

int ScreenVignette::ColorId() {
    static const int id = Material::PropertyId("_Color");
    return id;
}

ScreenVignette::ScreenVignette() {
    // At 0.8 the middle of each screen edge stays clear, since it lies at sqrt(0.5), about 0.71,
    // in OpacityAt's measure; only the areas near the corners are tinted.
    m_Material.SetFloat(MultiplierId(), 0.8f);
    m_Material.SetColor(ColorId(), Color{0.35f, 0.0f, 0.0f, 0.85f});
    // Room for the full mesh, 13 * 21 = 273 vertices and 1440 indices, so Draw never has to grow
    // the buffers.
    m_Vertices.reserve((COLUMNS + 1) * (ROWS + 1));
    m_Indices.reserve(COLUMNS * ROWS * 6);
}

float ScreenVignette::OpacityAt(Vec2 screen, const Rect& viewport) const {
    if (viewport.w <= 0 || viewport.h <= 0) return 0;
    const float clear = Clamp01(m_Material.GetFloat(MultiplierId(), 1.0f));
    const float nx = (screen.x - viewport.x) / viewport.w * 2.0f - 1.0f;
    const float ny = (screen.y - viewport.y) / viewport.h * 2.0f - 1.0f;
    const float d = std::sqrt((nx * nx + ny * ny) * 0.5f); // 0 at the centre, 1 at the corners
    // The second test also keeps the division below away from zero when clear is 1.
    if (d <= clear || clear >= 1.0f) return 0;
    float t = Clamp01((d - clear) / (1.0f - clear));
    // Smoothstep: the slope is zero at both ends, so no ring shows where the shading starts. With
    // clear 0.8, a point at d = 0.9 gives t = 0.5, which stays 0.5, and an alpha of 0.85 makes the
    // result 0.425.
    t = t * t * (3.0f - 2.0f * t);
    return t * Clamp01(m_Material.GetColor(ColorId(), Color::Clear()).a);
}

void ScreenVignette::Draw(Renderer& renderer) {
    if (!m_Enabled || !renderer.HasBackend()) return;
    const Rect view = renderer.Viewport();
    const Color c = m_Material.GetColor(ColorId(), Color::Clear());
    if (c.a <= 0 || m_Material.GetFloat(MultiplierId(), 1.0f) >= 1.0f) return;
    m_Vertices.clear();
    m_Indices.clear();
    const auto channel = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
    for (int row = 0; row <= ROWS; ++row) {
        for (int col = 0; col <= COLUMNS; ++col) {
            // The loops run to COLUMNS and ROWS inclusive so the last vertices sit on the far
            // edges; vertex (row, col) lands at index row * (COLUMNS + 1) + col.
            const Vec2 p{view.x + view.w * float(col) / COLUMNS, view.y + view.h * float(row) / ROWS};
            const SDL_Color vc{channel(c.r), channel(c.g), channel(c.b), channel(OpacityAt(p, view))};
            m_Vertices.push_back({{p.x, p.y}, vc, {0, 0}});
        }
    }
    // A triangle clear at all three corners blends nothing: leaving it out keeps the picture and
    // spares the software renderer filling the clear middle of the screen pixel by pixel.
    const auto clear = [this](int i) { return m_Vertices[static_cast<std::size_t>(i)].color.a == 0; };
    for (int row = 0; row < ROWS; ++row) {
        for (int col = 0; col < COLUMNS; ++col) {
            // Corners a top left, b top right, d bottom left, e bottom right; row 1, column 2
            // gives 15, 16, 28, 29. Both triangles share the diagonal a to e, and DrawStraight
            // must split its cells the same way.
            const int a = row * (COLUMNS + 1) + col, b = a + 1, d = a + COLUMNS + 1, e = d + 1;
            for (const auto& t : {std::array{a, b, e}, std::array{a, e, d}})
                if (!clear(t[0]) || !clear(t[1]) || !clear(t[2]))
                    m_Indices.insert(m_Indices.end(), t.begin(), t.end());
        }
    }
    if (m_Indices.empty()) return;
    SDL_Rect area{};
    if (SDL_Surface* target = renderer.DirectSurface(area)) {
        const SDL_PixelFormat* f = target->format;
        // DrawStraight writes whole 32-bit pixels without locking, so it needs eight bits per
        // channel, alpha in the top byte and a surface that needs no lock. Other layouts go
        // through SDL below.
        if (f->BytesPerPixel == 4 && f->Ashift == 24 && f->Aloss == 0 && f->Rloss == 0 && f->Gloss == 0 &&
            f->Bloss == 0 && !SDL_MUSTLOCK(target)) {
            DrawStraight(*target, area, view, c);
            return;
        }
    }
    SDL_RenderGeometry(renderer.Native(), nullptr, m_Vertices.data(), static_cast<int>(m_Vertices.size()),
                       m_Indices.data(), static_cast<int>(m_Indices.size()));
}

void ScreenVignette::DrawStraight(SDL_Surface& target, const SDL_Rect& area, const Rect& view, Color c) {
    const auto channel = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
    // The colour is the same over the whole mesh, so it is packed once with a zero alpha byte; the
    // varying alpha goes to BlendColourSpan separately.
    const Uint32 colour = SDL_MapRGBA(target.format, channel(c.r), channel(c.g), channel(c.b), 0);
    const auto alpha = [this](int i) { return double(m_Vertices[static_cast<std::size_t>(i)].color.a); };
    // The whole pixels whose centres lie in [from, to).
    const auto first = [](double from) { return static_cast<int>(std::ceil(from - 0.5)); };
    const double cellW = double(view.w) / COLUMNS, cellH = double(view.h) / ROWS;
    const int x0 = area.x, x1 = area.x + area.w, y0 = area.y, y1 = area.y + area.h;
    constexpr double FIXED = 65536.0;
    for (int row = 0; row < ROWS; ++row) {
        const double top = view.y + cellH * row;
        // Rounding by pixel centres: an edge at 10.4 starts at pixel 10, one at 10.6 at pixel 11.
        // The clamp to the area keeps writes inside the clip.
        const int rowFrom = std::max(first(top), y0), rowTo = std::min(first(top + cellH), y1);
        for (int col = 0; col < COLUMNS; ++col) {
            const int a = row * (COLUMNS + 1) + col, b = a + 1, d = a + COLUMNS + 1, e = d + 1;
            const double A = alpha(a), B = alpha(b), D = alpha(d), E = alpha(e);
            if (A == 0 && B == 0 && D == 0 && E == 0) continue;
            const double left = view.x + cellW * col;
            const int colFrom = std::max(first(left), x0), colTo = std::min(first(left + cellW), x1);
            if (colFrom >= colTo) continue;
            for (int y = rowFrom; y < rowTo; ++y) {
                const double v = (y + 0.5 - top) / cellH;
                // Left of the diagonal from a to e (u < v) lies the triangle a, e, d; right of it
                // a, b, e. Along a row each one's alpha moves linearly.
                const int split = std::clamp(first(left + v * cellW), colFrom, colTo);
                auto* pixels = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) +
                                                         std::ptrdiff_t{y} * target.pitch);
                // Blends one run of pixels. Alpha is taken at the first pixel's centre and then
                // stepped, both in 16.16 fixed point; a change of 20 over a 40 pixel cell is 0.5
                // per pixel, or 32768. The largest alpha, 255, still fits 32 bits.
                const auto shade = [&](int from, int to, double base, double perU) {
                    if (from >= to) return;
                    const double u = (from + 0.5 - left) / cellW;
                    BlendColourSpan(pixels + from, to - from, colour,
                                    static_cast<std::int32_t>((base + u * perU) * FIXED),
                                    static_cast<std::int32_t>(perU / cellW * FIXED));
                };
                // Both formulas give A + v * (E - A) on the diagonal, so the two runs meet without
                // a seam.
                shade(colFrom, split, A + v * (D - A), E - D);
                shade(split, colTo, A + v * (E - B), B - A);
            }
        }
    }
}

} // namespace zv
