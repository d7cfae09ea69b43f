#include "engine/render/ScreenVignette.h"

#include <array>
#include <cmath>

#include "engine/render/Renderer.h"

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
    m_Material.SetFloat(MultiplierId(), 0.8f);
    m_Material.SetColor(ColorId(), Color{0.35f, 0.0f, 0.0f, 0.85f});
    m_Vertices.reserve((COLUMNS + 1) * (ROWS + 1));
    m_Indices.reserve(COLUMNS * ROWS * 6);
}

float ScreenVignette::OpacityAt(Vec2 screen, const Rect& viewport) const {
    if (viewport.w <= 0 || viewport.h <= 0) return 0;
    const float clear = Clamp01(m_Material.GetFloat(MultiplierId(), 1.0f));
    const float nx = (screen.x - viewport.x) / viewport.w * 2.0f - 1.0f;
    const float ny = (screen.y - viewport.y) / viewport.h * 2.0f - 1.0f;
    const float d = std::sqrt((nx * nx + ny * ny) * 0.5f); // 0 at the centre, 1 at the corners
    if (d <= clear || clear >= 1.0f) return 0;
    float t = Clamp01((d - clear) / (1.0f - clear));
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
            const int a = row * (COLUMNS + 1) + col, b = a + 1, d = a + COLUMNS + 1, e = d + 1;
            for (const auto& t : {std::array{a, b, e}, std::array{a, e, d}})
                if (!clear(t[0]) || !clear(t[1]) || !clear(t[2]))
                    m_Indices.insert(m_Indices.end(), t.begin(), t.end());
        }
    }
    if (m_Indices.empty()) return;
    SDL_RenderGeometry(renderer.Native(), nullptr, m_Vertices.data(), static_cast<int>(m_Vertices.size()),
                       m_Indices.data(), static_cast<int>(m_Indices.size()));
}

} // namespace zv
