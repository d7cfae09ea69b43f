#pragma once
#include "engine/app/MainLoop.h"
#include "engine/input/Input.h"

namespace gameui::test {

// A key pressed in one frame of the main loop and let go in the next, as a player taps it.
inline void PressKey(zv::Key key) {
    zv::Input::QueueKey(key, true);
    zv::Input::BeginFrame();
    zv::MainLoop::Frame(1.0f / 60.0f);
    zv::Input::QueueKey(key, false);
    zv::Input::BeginFrame();
    zv::MainLoop::Frame(1.0f / 60.0f);
}

} // namespace gameui::test
