/*
 * Checks easing curves, single tweens, sequences, paths and text reveals by stepping the shared
 * Tweens instance with chosen times. A property tween reads its start through a getter, writes
 * through a setter and is shaped by chained settings before its first update; the tests then
 * compare the written value with one worked out by hand. Completion and kill callbacks record
 * their order. Getters and setters point at locals of the test, so a tween must be finished or
 * cleared before those locals are gone and the instance is updated again.
 */
#include "engine/core/Tweens.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using zv::Color;
using zv::Ease;
using zv::LoopType;
using zv::Sequence;
using zv::TimeMode;
using zv::Tween;
using zv::Tweens;
using zv::Vec3;

class TweensTest : public zv::test::EngineTest {
protected:
    Tweens& T() { return Tweens::Instance(); }
    void Step(float dt) { T().Update(dt, dt); }

    // A float property with a getter and a setter, as a component would expose it.
    struct Prop {
        float Value = 0;
        std::function<float()> Get() {
            // Captures this, as the setter does, so a Prop must stay at its address for as long as
            // a tween uses it.
            return [this] { return Value; };
        }
        std::function<void(float)> Set() {
            return [this](float v) { Value = v; };
        }
    };
    struct Pos {
        Vec3 Value;
        std::function<Vec3()> Get() {
            return [this] { return Value; };
        }
        std::function<void(Vec3)> Set() {
            return [this](Vec3 v) { Value = v; };
        }
    };
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by value and stops at InOutBounce, so a curve placed after that one would go
    // untested until this limit is moved.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(zv::ApplyEase(e, 0.0f), 0.0f) << "ease " << i;
        EXPECT_EQ(zv::ApplyEase(e, 1.0f), 1.0f) << "ease " << i;
        // Out of range input is clamped, not extrapolated.
        EXPECT_EQ(zv::ApplyEase(e, -0.5f), 0.0f) << "ease " << i;
        EXPECT_EQ(zv::ApplyEase(e, 1.5f), 1.0f) << "ease " << i;
    }
    struct Case {
        Ease E;
        float T, Expected;
    };
    // Worked by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25 is 2 * 0.25 * 0.25
    // = 0.125, and OutCubic at 0.5 is 1 - 0.125 = 0.875.
    const Case mids[] = {{Ease::Linear, 0.5f, 0.5f},     {Ease::InQuad, 0.5f, 0.25f},
                         {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InOutQuad, 0.25f, 0.125f},
                         {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutQuint, 0.5f, 0.5f}};
    for (const Case& c : mids)
        EXPECT_NEAR(zv::ApplyEase(c.E, c.T), c.Expected, 1e-5f);
    // Back overshoots past the end before settling.
    EXPECT_GT(zv::ApplyEase(Ease::OutBack, 0.7f), 1.0f);
}

TEST_F(TweensTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
    Prop p;
    int completed = 0, killed = 0;
    T().To<float>(p.Get(), p.Set(), 10.0f, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] {
        EXPECT_EQ(completed, 1); // kill comes after the completion
        ++killed;
    });
    Step(0.5f);
    // OutQuad at half time has covered 0.75 of the distance, so 0 to 10 stands at 7.5.
    EXPECT_NEAR(p.Value, 7.5f, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(p.Value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(T().Count(), 0);
}

TEST_F(TweensTest, TimeScaleZeroStopsScaledTweensWhileRealTimeOnesGoOn) {
    Prop scaled, real;
    T().To<float>(scaled.Get(), scaled.Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    bool realDone = false;
    T().To<float>(real.Get(), real.Set(), 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTimeMode(TimeMode::Real)
        .OnComplete([&] { realDone = true; });

    T().Update(0.25f, 0.25f);
    for (int i = 0; i < 10; ++i)
        T().Update(0.0f, 0.1f); // paused frames
    // Scaled time stops at 0.25 s while real time reaches 0.25 + 1 = 1.25 s, past the end.
    EXPECT_FLOAT_EQ(scaled.Value, 0.25f);
    EXPECT_FLOAT_EQ(real.Value, 1.0f);
    EXPECT_TRUE(realDone);
}

TEST_F(TweensTest, ALargeStepPassesTheDelayAndCompletesOnce) {
    Prop p;
    p.Value = 2;
    int completed = 0;
    Tween t = T().Fade(p.Get(), p.Set(), 0.0f, 0.5f).SetDelay(0.8f).OnComplete([&] { ++completed; });
    Step(0.5f);
    EXPECT_EQ(p.Value, 2.0f); // nothing set during the delay
    p.Value = 1;              // the start value is read when the delay ends
    Step(0.5f);
    // One second less the 0.8 s delay leaves 0.2 s of play. The fall from 1 to 0 is eased at 0.4,
    // which gives 1 - 0.64 = 0.36.
    EXPECT_NEAR(p.Value, 1.0f - zv::ApplyEase(zv::DEFAULT_EASE, 0.2f / 0.5f), 1e-5f);
    Step(30.0f);
    EXPECT_EQ(p.Value, 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Settings on an ended tween are harmless.
    t.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, LoopsCarryTheOvershootInEveryKind) {
    struct Case {
        LoopType Type;
        int Loops;
        // The steps add up: AfterSecond is the value at FirstStep plus SecondStep. Incremental at
        // 3.25 s has three full loops of 10 behind it and a quarter of the fourth, so 32.5.
        float FirstStep, SecondStep;
        float AfterFirst, AfterSecond, Final;
    };
    // From 0 to 10 over 1 s, linear.
    const Case cases[] = {
        // 1.25 s: second loop plays backwards, a quarter in; 3.25 s: fourth loop, backwards.
        {LoopType::Yoyo, 4, 1.25f, 2.0f, 7.5f, 7.5f, 0.0f},
        {LoopType::Restart, 4, 1.25f, 2.0f, 2.5f, 2.5f, 10.0f},
        {LoopType::Incremental, 4, 1.25f, 2.0f, 12.5f, 32.5f, 40.0f},
        // An odd yoyo count ends at the far end.
        {LoopType::Yoyo, 3, 0.5f, 1.0f, 5.0f, 5.0f, 10.0f},
    };
    for (const Case& c : cases) {
        T().Clear();
        Prop p;
        int completed = 0;
        T().To<float>(p.Get(), p.Set(), 10.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.Loops, c.Type)
            .OnComplete([&] { ++completed; });
        Step(c.FirstStep);
        EXPECT_NEAR(p.Value, c.AfterFirst, 1e-4f) << static_cast<int>(c.Type);
        Step(c.SecondStep);
        EXPECT_NEAR(p.Value, c.AfterSecond, 1e-4f) << static_cast<int>(c.Type);
        // Completion belongs to the whole run, so finished loops alone do not trigger it.
        EXPECT_EQ(completed, 0);
        Step(100.0f);
        EXPECT_EQ(p.Value, c.Final) << static_cast<int>(c.Type);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweensTest, InfiniteIncrementalSpinAndCompleteStopsAtTheLoopEnd) {
    Prop angle;
    Tween spin = T().Rotate(angle.Get(), angle.Set(), 180.0f, 3.0f)
                     .SetRelative()
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Incremental);
    Step(7.5f); // two and a half turns of 180
    EXPECT_NEAR(angle.Value, 450.0f, 1e-3f);
    Step(3000.0f);
    EXPECT_TRUE(spin.IsActive());
    // The tween stands at 3007.5 s, or 1002.5 loops. An endless tween has no final loop, so
    // Complete goes to the end of the running one, the 1003rd.
    spin.Complete();
    EXPECT_FALSE(spin.IsActive());
    EXPECT_NEAR(angle.Value, 180.0f * 1003.0f, 0.5f);
}

TEST_F(TweensTest, RotateTheShortestWay) {
    struct Case {
        float From, To;
        bool Shortest;
        // The angle at half time. From 350 to 10 the short way adds 20 and passes 360 without
        // wrapping; the plain way drops 340 and passes 180. At exactly 180 apart the turn goes
        // upwards, so 0 to 180 passes 90, not -90.
        float Half;
    };
    const Case cases[] = {
        {350, 10, true, 360}, {350, 10, false, 180}, {10, 350, true, 0}, {0, 180, true, 90}};
    for (const Case& c : cases) {
        // The previous case stops half way, so its tween still points at a Prop that is gone; it
        // has to be dropped before the next Step.
        T().Clear();
        Prop a;
        a.Value = c.From;
        T().Rotate(a.Get(), a.Set(), c.To, 1.0f, c.Shortest).SetEase(Ease::Linear);
        Step(0.5f);
        EXPECT_NEAR(a.Value, c.Half, 1e-3f) << c.From << " -> " << c.To;
    }
}

TEST_F(TweensTest, ASequencePlaysInOrderAndALargeStepSkipsNothing) {
    // The small step plays the parts over many updates; the step of 10 s covers the whole sequence
    // in one and must still give the same calls in the same order.
    for (float step : {0.1f, 10.0f}) {
        T().Clear();
        Pos panel;
        Prop fill;
        fill.Value = 0.4f;
        std::vector<std::string> calls;
        Sequence seq = T().CreateSequence();
        seq.Append(T().Move(panel.Get(), panel.Set(), Vec3{100, 0, 0}, 0.5f).OnComplete([&] {
            calls.push_back("move");
        }));
        // Join starts the fill together with the move before it, so the pair takes 0.5 s. With the
        // interval and the strip that makes 0.5 + 0.5 + 0.5 = 1.5 s; the callback adds nothing.
        seq.Join(T().Fill(fill.Get(), fill.Set(), 0.6f, 0.5f).OnComplete([&] { calls.push_back("fill"); }));
        seq.AppendInterval(0.5f);
        seq.Append(T().Move(panel.Get(), panel.Set(), Vec3{-105, 0, 0}, 0.5f).OnComplete([&] {
            calls.push_back("strip");
        }));
        seq.AppendCallback([&] { calls.push_back("start timer"); });
        seq.OnComplete([&] { calls.push_back("sequence"); });
        EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);

        float t = 0;
        // The limit on t keeps the test from hanging if the sequence fails to end.
        while (seq.IsActive() && t < 5) {
            Step(step);
            t += step;
            if (step < 1 && t > 0.7f && t < 0.9f) {
                // In the interval: the first pair is done, the strip has not started.
                EXPECT_EQ(panel.Value, (Vec3{100, 0, 0}));
                EXPECT_EQ(fill.Value, 0.6f);
            }
        }
        const std::vector<std::string> expected = {"move", "fill", "strip", "start timer", "sequence"};
        EXPECT_EQ(calls, expected) << "step " << step;
        EXPECT_EQ(panel.Value, (Vec3{-105, 0, 0}));
        EXPECT_EQ(T().Count(), 0);
    }
}

TEST_F(TweensTest, KillingASequenceKillsItsTweens) {
    Prop a, b;
    int killed = 0;
    Sequence seq = T().CreateSequence();
    Tween first = T().Fade(a.Get(), a.Set(), 1.0f, 1.0f).OnKill([&] { ++killed; });
    // Has not begun when the sequence is killed, yet its OnKill must run too.
    Tween second = T().Fade(b.Get(), b.Set(), 1.0f, 1.0f).OnKill([&] { ++killed; });
    seq.Append(first).Append(second);
    Step(0.5f);
    EXPECT_GT(a.Value, 0.0f);
    seq.Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(killed, 2);
    const float left = a.Value;
    Step(5.0f);
    EXPECT_EQ(a.Value, left);
    EXPECT_EQ(b.Value, 0.0f);
}

TEST_F(TweensTest, KillAllAndCompleteAllByOwner) {
    int ownerA = 0, ownerB = 0;
    Prop fade, scale, other;
    std::vector<std::string> calls;
    T().Fade(fade.Get(), fade.Set(), 1.0f, 0.5f).SetOwner(&ownerA).OnComplete([&] {
        calls.push_back("fade");
    });
    // Not started yet (delayed): completing it reads its start and jumps to the end.
    T().Fade(scale.Get(), scale.Set(), 3.0f, 0.5f).SetDelay(2).SetOwner(&ownerA).OnComplete([&] {
        calls.push_back("scale");
    });
    T().Fade(other.Get(), other.Set(), 1.0f, 0.5f).SetOwner(&ownerB).OnKill([&] {
        calls.push_back("other kill");
    });
    Step(0.1f);

    // Passing true finishes the tweens first: they jump to their end values and run OnComplete.
    // The result counts the tweens ended.
    EXPECT_EQ(T().KillAll(&ownerA, true), 2);
    EXPECT_EQ(fade.Value, 1.0f);
    EXPECT_EQ(scale.Value, 3.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fade", "scale"}));

    const float before = other.Value;
    EXPECT_EQ(T().KillAll(&ownerB), 1);
    EXPECT_EQ(other.Value, before); // a plain kill leaves the value where it is
    EXPECT_EQ(calls.back(), "other kill");
    EXPECT_EQ(T().KillAll(&ownerB), 0);
    EXPECT_EQ(T().KillAll(nullptr), 0);
}

TEST_F(TweensTest, CallbacksMayMakeAndKillTweensDuringUpdate) {
    Prop a, b, c, self;
    Tween victim, spawned, selfKiller;
    int victimKilled = 0, selfKilled = 0;
    T().Fade(a.Get(), a.Set(), 1.0f, 0.5f).OnComplete([&] {
        // Both tweens are due in this update, but victim was made later and has not had its turn,
        // so its setter is not called at all.
        victim.Kill();
        spawned = T().Fade(c.Get(), c.Set(), 1.0f, 0.5f).SetEase(Ease::Linear);
    });
    victim = T().Fade(b.Get(), b.Set(), 1.0f, 0.5f).OnKill([&] { ++victimKilled; });
    // The handle is captured by reference and filled in by this assignment, before the first
    // update runs the callback. Killing from its own OnUpdate must still bring exactly one OnKill.
    selfKiller =
        T().Fade(self.Get(), self.Set(), 1.0f, 5.0f).OnUpdate([&](float) { selfKiller.Kill(); }).OnKill([&] {
            ++selfKilled;
        });

    Step(1.0f);
    EXPECT_EQ(victimKilled, 1);
    EXPECT_EQ(b.Value, 0.0f); // killed before its turn this frame
    EXPECT_EQ(selfKilled, 1);
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(c.Value, 0.0f); // made during the update: waits for the next one

    Step(0.25f);
    EXPECT_FLOAT_EQ(c.Value, 0.5f);
    Step(0.25f);
    EXPECT_EQ(T().Count(), 0);
}

TEST_F(TweensTest, TypewriterRevealsWholeCodePoints) {
    std::vector<std::string> shown;
    // Five characters of three bytes each.
    T().Typewriter([&](std::string_view s) { shown.emplace_back(s); }, "你好，世界", 1.0f);
    Step(0.1f);
    Step(0.15f); // 0.25 s: one character
    Step(0.05f); // 0.3 s: still one, no new call
    Step(0.2f);  // 0.5 s: two
    Step(5.0f);
    // Five characters in 1 s appear at a steady 0.2 s apiece. The first update passes an empty
    // text, a step that reveals nothing new makes no call, and the last large step goes straight
    // to the full text.
    const std::vector<std::string> expected = {"", "你", "你好", "你好，世界"};
    EXPECT_EQ(shown, expected);

    shown.clear();
    // One, three and one bytes: counting bytes instead of characters would cut the middle one
    // apart.
    T().Typewriter([&](std::string_view s) { shown.emplace_back(s); }, "A你b", 0.3f);
    for (int i = 0; i < 3; ++i)
        Step(0.1f);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "A你", "A你b"}));
}

TEST_F(TweensTest, PathStartsHereEndsOnTheLastPointAndIncrementalLoopsGoOn) {
    Pos p;
    p.Value = {-40, 0, 0};
    // An arch over the top, mirror-symmetric about x = 0.
    const std::vector<Vec3> points = {{0, 40, 0}, {40, 0, 0}};
    // The start, x = -40, is read through the getter and is not listed among the points. One loop
    // therefore spans 80 units in x, and the second runs from 40 to 120.
    T().Path(p.Get(), p.Set(), points, 2.0f, zv::PathType::CatmullRom, 10)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Incremental);
    Step(1.0f);
    // Half way along: on the middle point, which the curve passes through.
    EXPECT_NEAR(p.Value.x, 0.0f, 0.5f);
    EXPECT_NEAR(p.Value.y, 40.0f, 0.5f);
    Step(1.0f);
    // The second loop starts where the first ended; it is the arch moved by its span.
    EXPECT_NEAR(p.Value.x, 40.0f, 1e-3f);
    EXPECT_NEAR(p.Value.y, 0.0f, 1e-3f);
    Step(0.5f);
    EXPECT_GT(p.Value.x, 40.0f);
    EXPECT_GT(p.Value.y, 20.0f);
    Step(10.0f);
    EXPECT_EQ(p.Value, (Vec3{120, 0, 0}));

    // A linear path moves at a steady speed: 10 units then 30 units, at 1/4 of the time.
    T().Clear();
    p.Value = {0, 0, 0};
    T().Path(p.Get(), p.Set(), {{10, 0, 0}, {10, 30, 0}}, 4.0f, zv::PathType::Linear).SetEase(Ease::Linear);
    // The whole way is 40 units in 4 s, so 10 units per second: at 1 s the corner, at 2 s 10 units
    // up the second leg.
    Step(1.0f);
    EXPECT_NEAR(p.Value.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.Value.y, 0.0f, 1e-4f);
    Step(1.0f);
    EXPECT_NEAR(p.Value.y, 10.0f, 1e-4f);
}

TEST_F(TweensTest, ColorAndShakeTweens) {
    Color c = Color::White();
    T().ColorTo([&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(c, (Color{0.5f, 0.5f, 0.5f, 0.5f}));

    // A fixed seed repeats the same shake, so the lower bound on farthest cannot fail by chance.
    zv::Random::Global().Seed(7);
    Pos p;
    p.Value = {5, 5, 0};
    float farthest = 0;
    T().Shake(p.Get(), p.Set(), 0.4f, 5.0f, 10, 90, true);
    // Thirty steps of 1/60 s make 0.5 s, enough to pass the end at 0.4 s, where the start position
    // must be restored exactly.
    for (int i = 0; i < 30; ++i) {
        Step(1.0f / 60.0f);
        farthest = std::max(farthest, (p.Value - Vec3{5, 5, 0}).Length());
    }
    EXPECT_GT(farthest, 1.0f);
    EXPECT_LE(farthest, 5.0f + 1e-4f);
    EXPECT_EQ(p.Value, (Vec3{5, 5, 0})); // back where it started
}

TEST_F(TweensTest, BadInputIsRefusedOrMadeHarmless) {
    // The refusals below are meant to log, so the console is kept quiet while the capture counts
    // one line for each.
    zv::Log::SetConsole(false);
    {
        zv::Log::Capture cap;
        Tween none = T().To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f);
        Tween noPath = T().Path(nullptr, nullptr, {{1, 1, 1}}, 1.0f);
        Tween noText = T().Typewriter(nullptr, "abc", 1.0f);
        EXPECT_FALSE(none);
        EXPECT_FALSE(noPath);
        EXPECT_FALSE(noText);
        EXPECT_EQ(cap.Lines().size(), 3u);
        none.SetEase(Ease::InBack).OnComplete([] {}).Kill(true); // a handle naming nothing is inert
        EXPECT_EQ(T().Count(), 0);
    }
    // A duration that is not a number plays as no time at all: done on the first update.
    Prop p;
    bool done = false;
    // The negative delay counts as none; otherwise a single step of 0.01 s could not reach the
    // end.
    T().To<float>(p.Get(), p.Set(), 4.0f, std::nanf("")).SetDelay(-1).OnComplete([&] { done = true; });
    Step(0.01f);
    EXPECT_TRUE(done);
    EXPECT_EQ(p.Value, 4.0f);
}

} // namespace
