/*
 * Checks the event, random and log helpers through their visible results alone. The event tests
 * collect calls as strings, so one comparison covers order, arguments and silence together; the
 * random test holds many draws against the stated bounds, and the log test reads back what a
 * capture recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace zv;

TEST(Event, ListenersRunInOrderAndRemovedOnesStaySilent) {
    Event<int> ev;
    std::vector<std::string> calls;
    auto a = ev.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    ev.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    ev.Invoke(1);
    EXPECT_TRUE(ev.Remove(a));
    EXPECT_FALSE(ev.Remove(a));
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(Event, CallWorksOnASnapshotOfListeners) {
    Event<> ev;
    std::vector<std::string> calls;
    Subscription second;
    Subscription self;
    // self and second are captured by reference because Add returns a subscription only after the
    // closure exists; both are filled in before the first Invoke. That Invoke reaches first and
    // second, the next one only added, which leaves one listener.
    self = ev.Add([&] {
        calls.push_back("first");
        ev.Remove(self);   // a listener may remove itself
        ev.Remove(second); // removed during the call: still reached by this call
        ev.Add([&] { calls.push_back("added"); });
    });
    second = ev.Add([&] { calls.push_back("second"); });
    ev.Invoke();
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
    EXPECT_EQ(ev.Count(), 1u);
}

TEST(Random, RangesFollowTheirBounds) {
    Random r(42);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3); // upper bound excluded
        sawLow |= v == 0;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(r.InsideUnitCircle().SqrLength(), 1.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(r.Range(5, 5), 5); // empty range gives its lower end
    // Two generators with the same seed must stay in step draw by draw.
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(Log, CaptureSeesLinesWrittenWhileOpen) {
    Log::SetConsole(false);
    Log::Info("before");
    // Recording begins at construction, so the line written just above stays out and two remain.
    Log::Capture cap;
    Log::Error("资源Load失败!!!，请检查路径：x");
    Log::WarningF("{}:不存在", "stat_max_hp");
    EXPECT_EQ(cap.Lines().size(), 2u);
    EXPECT_EQ(cap.Count("资源Load失败"), 1u);
    EXPECT_TRUE(cap.Contains("stat_max_hp:不存在"));
    EXPECT_FALSE(cap.Contains("before"));
    EXPECT_EQ(cap.Lines()[0].Level, LogLevel::Error);
}
