#pragma once

namespace zv {

// The portrait screen the game is authored for, in pixels: interface canvases scale from
// it, the drivers open at it, the camera's default aspect and the device's default
// screen are it.
inline constexpr int REFERENCE_SCREEN_WIDTH = 640;
inline constexpr int REFERENCE_SCREEN_HEIGHT = 1136;

} // namespace zv
