#pragma once
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace zv {

class Renderer;

// A full-screen overlay that darkens the screen's edges. Its material has:
//   "_multiplier" (float)  the share of the half-diagonal left clear around the centre:
//                          1 shows nothing, lower values close in on the centre
//   "_Color"      (colour) the edge colour; its alpha is the strength at the corners
// Drawn as one coloured mesh whose buffers are reused.
class ScreenVignette {
public:
    static int MultiplierId();
    static int ColorId();

    ScreenVignette();

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    Material& GetMaterial() { return m_Material; }
    const Material& GetMaterial() const { return m_Material; }

    // Edge opacity (0..1) at a point of the viewport, as drawn.
    float OpacityAt(Vec2 screen, const Rect& viewport) const;

    // Draws over whatever is in the frame; nothing when disabled or without a backend.
    void Draw(Renderer& renderer);

private:
    // The mesh's cells straight into the offscreen surface, each pixel shaded by the triangle
    // its centre lies in, as SDL's software renderer would fill it, many times faster.
    void DrawStraight(SDL_Surface& target, const SDL_Rect& area, const Rect& view, Color c);

    bool m_Enabled = false;
    Material m_Material;
    std::vector<SDL_Vertex> m_Vertices;
    std::vector<int> m_Indices;
};

} // namespace zv
