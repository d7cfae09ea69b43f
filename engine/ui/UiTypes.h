#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace zv {

// Where content sits inside a rectangle: texts, layout groups.
enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0, 0.5 or 1 along x (left to right) and along y (bottom to top) for an anchor.
inline Vec2 AnchorFraction(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

// Inner margins of a layout group, in canvas units.
struct UiPadding {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;

    bool operator==(const UiPadding&) const = default;
};

// A picture for an image: a content PNG by path, optionally a sub-rectangle of it (atlased
// sprites), in texture pixels with a top-left origin.
struct UiSprite {
    std::string Path;
    Rect Source;
    bool HasSource = false;
    bool Empty() const { return Path.empty(); }
    bool operator==(const UiSprite&) const = default;
};

} // namespace zv
