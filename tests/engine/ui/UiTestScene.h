#pragma once
// A clean interface world per test: no objects, no canvases, no queued input, the
// reference screen size, and helpers to map canvas points to window pixels.
#include <gtest/gtest.h>

#include "engine/app/HeadlessDriver.h"
#include "engine/app/MainLoop.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

namespace zv::test {

class UiTest : public test::EngineTest {
protected:
    // An overlay canvas and an event system.
    UiCanvas* MakeScreen() {
        UiCanvas* c = UiCanvas::Create("Canvas");
        UiEventSystem::Create();
        return c;
    }
    // Canvas point (y up, origin at the centre) to window pixels, at the current screen size.
    static Vec2 ToScreen(const UiCanvas& canvas, Vec2 p) { return canvas.CanvasToScreen().Apply(p); }
};

} // namespace zv::test
