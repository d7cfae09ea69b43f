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
#include "tests/support/EngineTest.h"

// A fresh engine per test, frames through the main loop, and a seeded random source.
class FrameCoreTest : public zv::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zv::Random::Global().Seed(7);
    }
};
