#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class TimeTest : public zv::test::EngineTest {
protected:
    // One frame as the main loop runs it; returns the fixed steps taken.
    static int Frame(float dt) {
        zv::Time::BeginFrame(dt);
        int n = zv::Time::TakeFixedSteps();
        for (int i = 0; i < n; ++i) {
            zv::Time::BeginFixedStep();
            zv::Time::EndFixedStep();
        }
        return n;
    }
};

TEST_F(TimeTest, ScaleZeroFreezesScaledClocksWhileRealTimeGoesOn) {
    Frame(0.5f);
    zv::Time::SetTimeScale(0);
    int steps = 0;
    for (int i = 0; i < 30; ++i)
        steps += Frame(0.1f);

    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(zv::Time::DeltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(zv::Time::TimeSinceStart(), 0.5f);
    EXPECT_FLOAT_EQ(zv::Time::UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(zv::Time::UnscaledTime(), 3.5f, 1e-4f);
    EXPECT_NEAR(zv::Time::RealtimeSinceStartup(), 3.5, 1e-4);
    EXPECT_EQ(zv::Time::FrameCount(), 31u);

    zv::Time::SetTimeScale(2);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(zv::Time::DeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(zv::Time::TimeSinceStart(), 1.0f);
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeAndKeepTheRemainder) {
    // 60 frames of 1/60 s are one second: exactly 50 steps of 0.02 s.
    int steps = 0;
    for (int i = 0; i < 60; ++i)
        steps += Frame(1.0f / 60.0f);
    EXPECT_EQ(steps, 50);

    // Half speed: a 0.02 s frame gathers 0.01 s, so steps come on every other frame.
    zv::Time::SetTimeScale(0.5f);
    const int expected[] = {0, 1, 0, 1, 0, 1};
    for (int e : expected)
        EXPECT_EQ(Frame(0.02f), e);
    // A 0.03 s frame at full speed leaves 0.01 s over each time: 1, 2, 1, 2 ...
    zv::Time::SetTimeScale(1);
    const int carried[] = {1, 2, 1, 2};
    for (int e : carried)
        EXPECT_EQ(Frame(0.03f), e);
}

TEST_F(TimeTest, InsideAFixedStepDeltaIsTheStepAndTheFixedClockAdvances) {
    zv::Time::BeginFrame(0.05f);
    ASSERT_EQ(zv::Time::TakeFixedSteps(), 2);
    zv::Time::BeginFixedStep();
    EXPECT_TRUE(zv::Time::InFixedStep());
    EXPECT_FLOAT_EQ(zv::Time::DeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(zv::Time::TimeSinceStart(), 0.02f);
    zv::Time::EndFixedStep();
    zv::Time::BeginFixedStep();
    EXPECT_FLOAT_EQ(zv::Time::TimeSinceStart(), 0.04f);
    zv::Time::EndFixedStep();
    EXPECT_FALSE(zv::Time::InFixedStep());
    EXPECT_FLOAT_EQ(zv::Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(zv::Time::TimeSinceStart(), 0.05f);
}

TEST_F(TimeTest, ALongHitchRunsAtMostTheCapAndDropsTheBacklog) {
    EXPECT_EQ(Frame(2.0f), zv::Time::MAX_FIXED_STEPS_PER_FRAME);
    // The backlog is gone: the next normal frame runs the usual one step, not dozens.
    EXPECT_EQ(Frame(0.02f), 1);
    // Scaled time itself is not cut short.
    EXPECT_FLOAT_EQ(zv::Time::TimeSinceStart(), 2.02f);
}

TEST_F(TimeTest, BadInputIsTakenAsZero) {
    zv::Time::BeginFrame(-1.0f);
    EXPECT_FLOAT_EQ(zv::Time::UnscaledDeltaTime(), 0.0f);
    zv::Time::BeginFrame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(zv::Time::UnscaledTime(), 0.0f);
    zv::Time::SetTimeScale(-3.0f);
    EXPECT_FLOAT_EQ(zv::Time::TimeScale(), 0.0f);
    zv::Time::SetTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(zv::Time::TimeScale(), 0.0f);
    zv::Time::SetTargetFrameRate(-5);
    EXPECT_EQ(zv::Time::TargetFrameRate(), 0);
    zv::Time::Reset();
    EXPECT_EQ(zv::Time::TargetFrameRate(), 60);
    EXPECT_FLOAT_EQ(zv::Time::TimeScale(), 1.0f);
}

} // namespace
