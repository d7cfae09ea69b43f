/*
 * Drives the shared Timers instance by hand and checks when its callbacks run and what its handles
 * report. Update takes the scaled step first and the real step second, so a pause is played as a
 * zero followed by a positive number. Callbacks write into locals by reference, and several use a
 * TimerHandle variable that is filled in by the very call that starts the timer; this works
 * because the callbacks run later, from Update.
 */
#include "engine/core/Timers.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zv::TimeMode;
using zv::TimerDesc;
using zv::TimerHandle;
using zv::Timers;

class TimersTest : public zv::test::EngineTest {
protected:
    Timers& T() { return Timers::Instance(); }
};

TEST_F(TimersTest, TimeScaleZeroStopsScaledTimersWhileRealOnesGoOn) {
    int scaledDone = 0, realDone = 0, scaledTicks = 0;
    TimerHandle scaled = T().Start(
        {.Duration = 1.0f, .OnComplete = [&] { ++scaledDone; }, .OnTick = [&](float) { ++scaledTicks; }});
    TimerHandle real = T().After(
        1.0f, [&] { ++realDone; }, nullptr, TimeMode::Real);

    T().Update(0.25f, 0.25f);
    // A paused frame: the scaled clock stands still, the real one does not.
    for (int i = 0; i < 10; ++i)
        T().Update(0.0f, 0.1f);

    EXPECT_EQ(scaledDone, 0);
    // Ten frames with a zero scaled step bring no further tick. The real timer meanwhile reaches
    // 0.25 + 10 * 0.1 = 1.25 s and completes once.
    EXPECT_EQ(scaledTicks, 1);
    EXPECT_FLOAT_EQ(T().Elapsed(scaled), 0.25f);
    EXPECT_EQ(realDone, 1);
    EXPECT_FALSE(T().IsActive(real));

    T().Update(0.75f, 0.75f);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TimersTest, ALargeStepEndsWithATickAtZeroRemainingThenTheCompletion) {
    std::vector<std::string> calls;
    TimerHandle h;
    h = T().Start({.Duration = 2.0f,
                   .OnComplete =
                       [&] {
                           calls.push_back("complete");
                           // A one-shot timer counts as ended before its completion runs, so the
                           // callback sees a handle that is no longer active.
                           EXPECT_FALSE(T().IsActive(h));
                       },
                   .OnTick =
                       [&](float elapsed) {
                           calls.push_back("tick " + std::to_string(elapsed));
                           // On the last tick elapsed is held at 2, not 100.5, so remaining and
                           // ratio both come out as 0.
                           EXPECT_FLOAT_EQ(T().Remaining(h), 2.0f - elapsed);
                           EXPECT_FLOAT_EQ(T().Ratio(h), 1.0f - elapsed / 2.0f);
                       }});
    T().Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(T().Ratio(h), 0.75f);
    EXPECT_FLOAT_EQ(T().Progress(h), 0.25f);
    T().Update(100.0f, 100.0f);

    const std::vector<std::string> expected = {"tick 0.500000", "tick 2.000000", "complete"};
    EXPECT_EQ(calls, expected);
    // The handle outlives the timer and reads as gone.
    EXPECT_FALSE(T().IsActive(h));
    EXPECT_EQ(T().Remaining(h), 0.0f);
    EXPECT_EQ(T().Ratio(h), 0.0f);
    EXPECT_EQ(T().Elapsed(h), 0.0f);
    EXPECT_FALSE(T().Cancel(h));
    EXPECT_EQ(T().Count(), 0);
}

TEST_F(TimersTest, ALoopingTimerFiresOncePerPeriodAndCarriesTheOvershoot) {
    int fired = 0;
    std::vector<float> ticks;
    TimerHandle h = T().Start({.Duration = 1.0f,
                               .Loop = true,
                               .OnComplete = [&] { ++fired; },
                               .OnTick = [&](float e) { ticks.push_back(e); }});
    T().Update(0.75f, 0.75f);
    T().Update(0.5f, 0.5f); // crosses one period, 0.25 s over
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(T().Elapsed(h), 0.25f, 1e-6f);
    T().Update(3.5f, 3.5f); // 3.75 s into the period: three more, 0.75 s over
    EXPECT_EQ(fired, 4);
    EXPECT_NEAR(T().Elapsed(h), 0.75f, 1e-5f);
    EXPECT_TRUE(T().IsActive(h));
    // Each completion was preceded by a tick at the full period.
    int fullTicks = 0;
    // The exact comparison works because a completing tick is given the period itself, 1.0, not
    // the sum of steps that went past it.
    for (float e : ticks)
        fullTicks += e == 1.0f;
    EXPECT_EQ(fullTicks, 4);

    EXPECT_TRUE(T().Cancel(h));
    T().Update(5.0f, 5.0f);
    EXPECT_EQ(fired, 4);
}

TEST_F(TimersTest, CallbacksMayCancelAndStartTimersDuringUpdate) {
    std::vector<std::string> calls;
    // Declared ahead of the callbacks that capture them by reference; they must outlive the
    // updates below.
    TimerHandle self, victim, spawned;

    // A looping timer that cancels itself from its first tick: no completion follows.
    self = T().Start({.Duration = 0.5f,
                      .Loop = true,
                      .OnComplete = [&] { calls.push_back("self complete"); },
                      .OnTick = [&](float) { T().Cancel(self); }});
    // A timer that, on completion, cancels a later timer due the same frame and starts a
    // new one. The new one waits for the next update.
    T().After(1.0f, [&] {
        calls.push_back("first");
        // Both timers are due at 1 s, but this one was started earlier and runs first, so victim
        // is still there to be cancelled.
        EXPECT_TRUE(T().Cancel(victim));
        spawned = T().After(0.0f, [&] { calls.push_back("spawned"); });
    });
    victim = T().After(1.0f, [&] { calls.push_back("victim"); });

    T().Update(1.0f, 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(T().IsActive(spawned));
    EXPECT_FALSE(T().IsActive(self));

    T().Update(0.016f, 0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "spawned"}));
    EXPECT_EQ(T().Count(), 0);
}

TEST_F(TimersTest, ARecycledSlotDoesNotAnswerForAnOldHandle) {
    TimerHandle old = T().After(1.0f, [] {});
    T().Cancel(old);
    T().Update(0.1f, 0.1f); // recycles the slot
    TimerHandle fresh = T().After(5.0f, [] {});
    // Handles of two timers must differ even when they share a slot; otherwise cancelling old
    // would end fresh.
    EXPECT_NE(old, fresh);
    EXPECT_FALSE(T().IsActive(old));
    EXPECT_FALSE(T().Cancel(old));
    EXPECT_TRUE(T().IsActive(fresh));
    EXPECT_EQ(T().Remaining(TimerHandle{}), 0.0f);
}

TEST_F(TimersTest, CancelAllEndsOnlyTheOwnersTimers) {
    int a = 0, b = 0;
    // Owners are told apart by address; the values of these two ints play no part.
    int ownerA = 0, ownerB = 0;
    T().After(
        1.0f, [&] { ++a; }, &ownerA);
    T().Every(
        0.5f, [&] { ++a; }, &ownerA, TimeMode::Real);
    T().After(
        1.0f, [&] { ++b; }, &ownerB);

    // Counts both of A's timers, the scaled one-shot and the real repeating one, so matching by
    // owner ignores the clock.
    EXPECT_EQ(T().CancelAll(&ownerA), 2);
    EXPECT_EQ(T().CancelAll(nullptr), 0);
    T().Update(2.0f, 2.0f);
    EXPECT_EQ(a, 0);
    // The step is twice this timer's duration, yet a one-shot fires once.
    EXPECT_EQ(b, 1);
}

} // namespace
