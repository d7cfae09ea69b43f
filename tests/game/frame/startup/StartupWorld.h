#pragma once
// A fresh world per test, driven by the game's own frame (MainLoop::Frame) at 60 frames a
// second, so timers, routines, scene loads and tweens run in their real order.
#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

class StartupWorld : public zv::test::EngineTest {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override {
        zv::Log::SetConsole(false);
        Reset();
        zv::Random::Global().Seed(7);
    }
    void TearDown() override { Reset(); }

    static void Frame() { zv::MainLoop::Frame(DT); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames until done() holds, at most maxFrames; true when it held.
    template <class F> static bool RunUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

private:
    static void Reset() { zv::ResetEngine(); }
};
