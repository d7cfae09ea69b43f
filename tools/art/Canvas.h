#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace art {

using zv::Color;
using zv::Vec2;

// Fill and outline of one shape. The outline is centred on the shape's border.
struct Style {
    Color Fill;
    Color Line{0.12f, 0.09f, 0.14f, 1};
    float Width = 3;
};

// Colour from 0..255 channels.
constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}
Color Shade(Color c, float k); // k < 1 darker, > 1 lighter, alpha kept
Color WithAlpha(Color c, float a);

// An RGBA picture in straight alpha, drawn with signed-distance shapes: every edge gets a
// one-pixel soft ramp, which reads as anti-aliased at any size. Pixel coordinates, y down.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // Any shape given by its signed distance (negative inside), drawn in the box
    // [x0, x1) x [y0, y1) that bounds it.
    void Shape(const std::function<float(Vec2)>& distance, float x0, float y0, float x1, float y1,
               const Style& style);

    void Circle(Vec2 centre, float radius, const Style& style);
    void Ellipse(Vec2 centre, Vec2 radii, float rotationDeg, const Style& style);
    void RoundRect(Vec2 centre, Vec2 half, float corner, float rotationDeg, const Style& style);
    void Polygon(const std::vector<Vec2>& points, const Style& style);
    // A round-ended bar from a to b.
    void Capsule(Vec2 a, Vec2 b, float radius, const Style& style);
    // A stroked arc (no fill), angles in degrees, 0 along +x, turning toward +y (down).
    void Arc(Vec2 centre, float radius, float fromDeg, float toDeg, float width, Color color);
    // A soft round glow whose alpha falls from the centre to the radius.
    void Glow(Vec2 centre, float radius, Color color);

    // Copies another canvas in with its top-left at (x, y), blending over what is here.
    void Blit(const Canvas& src, int x, int y);
    // Copies a rectangle of another canvas in as it is (no blending).
    void Put(const Canvas& src, int x, int y);

    Color At(int x, int y) const { return m_Pixels[std::size_t(y) * std::size_t(m_Width) + std::size_t(x)]; }
    // The smallest box holding every pixel with some alpha; empty canvases give 0 x 0.
    void Bounds(int& x0, int& y0, int& x1, int& y1) const;

    bool SavePng(const std::string& path) const;

private:
    void Over(int x, int y, Color c);

    int m_Width;
    int m_Height;
    std::vector<Color> m_Pixels;
};

// Points of a star or regular polygon (inner == outer) around a centre.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points, float rotationDeg);

} // namespace art
