#pragma once
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

// A fresh world per test and one frame in the main loop's order, with the content and
// sound services moved on once per frame as the game's loop does.
class FrameCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        ResetWorld();
        zv::Random::Global().Seed(7);
    }
    void TearDown() override {
        ResetWorld();
        zv::Content::Reset();
    }

    static void Frame(float dt = 1.0f / 60.0f) {
        zv::Time::BeginFrame(dt);
        zv::Content::Update();
        zv::RunStartPass();
        for (int i = zv::Time::TakeFixedSteps(); i > 0; --i) {
            zv::Time::BeginFixedStep();
            zv::RunFixedUpdatePass();
            zv::Time::EndFixedStep();
        }
        zv::RunUpdatePass();
        zv::RunRoutinePass();
        zv::Timers::Instance().Update(zv::Time::DeltaTime(), zv::Time::UnscaledDeltaTime());
        zv::Tweens::Instance().Update(zv::Time::DeltaTime(), zv::Time::UnscaledDeltaTime());
        zv::RunLateUpdatePass();
        zv::RunGUIPass();
        zv::RunEndOfFramePass();
        zv::Audio::Update(zv::Time::UnscaledDeltaTime());
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }

private:
    static void ResetWorld() {
        zv::ResetObjects();
        zv::SceneManager::ClearRegistry();
        zv::Timers::Instance().Clear();
        zv::Tweens::Instance().Clear();
        zv::Time::Reset();
    }
};
