#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Fits an interface panel to the screen's safe area, and holds the interface's
// reference resolution, the distance that parks a sliding panel just off screen.
class FixScreen : public zv::Component {
public:
    // Width by height.
    static constexpr zv::Vec2 Resolution{640, 1136};

    // The panel's upper anchor for a safe area given in screen pixels from the bottom-left
    // corner (1 when the screen has no height).
    static float UpperAnchorFor(const zv::Rect& safeArea, float screenHeight);

protected:
    void Start() override;
};
