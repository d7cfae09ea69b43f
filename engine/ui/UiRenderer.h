#pragma once
#include "engine/core/Math.h"

namespace zv {

class Camera2D;
class Renderer;
class WorldRenderer;

// The interface's draw pass: call DrawAll from the driver's draw hook after the world.
// It sets the screen size from the renderer, lays every canvas out, draws world-space
// canvases through the camera, then the overlays in sort order, each clipped to its
// reference rectangle (and to masks and scroll viewports), and paints the letterbox bars
// around the overlay area. Before drawing, every camera texture a shown raw image displays
// is sized to that image in window pixels and rendered (see SetCameraWorld). Steady frames
// allocate nothing.
class UiRenderer {
public:
    // worldCamera: for world-space canvases that name no camera (nullptr: keep the default).
    static void DrawAll(Renderer& renderer, const Camera2D* worldCamera = nullptr);
    // Colour of the bars outside the overlay area; fully transparent paints none.
    static void SetLetterboxColor(Color c);
    static Color LetterboxColor();
    // What camera textures draw: by default a world pass of the interface's own over the
    // world's sprites and world armatures, with no screen vignette. nullptr restores it.
    static void SetCameraWorld(WorldRenderer* world);
    // Sizes and renders the camera textures of the shown raw images (DrawAll does it).
    static void RenderCameraViews(Renderer& renderer);
};

} // namespace zv
