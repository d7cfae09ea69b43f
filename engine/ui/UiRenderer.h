#pragma once
#include "engine/core/Math.h"

namespace zv {

class Camera2D;
class Renderer;

// The interface's draw pass: call DrawAll from the driver's draw hook after the world.
// It sets the screen size from the renderer, lays every canvas out, draws world-space
// canvases through the camera, then the overlays in sort order, each clipped to its
// reference rectangle (and to masks and scroll viewports), and paints the letterbox bars
// around the overlay area. Steady frames allocate nothing.
class UiRenderer {
public:
    // worldCamera: for world-space canvases that name no camera (nullptr: keep the default).
    static void DrawAll(Renderer& renderer, const Camera2D* worldCamera = nullptr);
    // Colour of the bars outside the overlay area; fully transparent paints none.
    static void SetLetterboxColor(Color c);
    static Color LetterboxColor();
};

} // namespace zv
