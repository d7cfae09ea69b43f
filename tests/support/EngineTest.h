#pragma once
#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv::test {

// The engine as it starts, around every test: ResetEngine when the test object is made
// (so a fixture's SetUp may arrange things before or after calling EngineTest::SetUp)
// and again at TearDown, the console quiet. Frames run through the main loop's one frame
// function, so a test sees the same order as the game.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Log::SetConsole(false);
        ResetEngine();
    }
    void SetUp() override {}
    void TearDown() override { ResetEngine(); }

    static void Frame(float dt = 1.0f / 60.0f) { MainLoop::Frame(dt); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
};

} // namespace zv::test
