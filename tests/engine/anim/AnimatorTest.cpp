/*
 * Drives the animation state machine from small JSON texts and checks the state it ends in and the
 * notices it sends. A controller parsed from text holds the states, and an Animator plays them: an
 * update first takes a usable trigger, then moves time, sends the method calls it passes and
 * follows the transition at a state's end. Most tests share one turret machine and write down what
 * listeners hear, so that the exact order can be compared. Several listeners switch the state or
 * destroy the animator from inside a callback, so Update must notice such changes as soon as a
 * listener returns.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace zv {
namespace {

// A structure's machine: idle loops, "Shoot" fires its method at its firing frame and goes
// back to idle at its end, "Hit" flashes from any state, "Death" calls its method at the end.
constexpr const char* TURRET = R"({
  "default": "idle",
  "states": [
    {"name": "idle", "duration": 1, "loop": true, "transitions": [{"trigger": "Shoot", "to": "Shoot"}]},
    {"name": "Shoot", "duration": 0.5, "events": [{"time": 0.3, "method": "Shoot"}, {"time": 0.1, "method": "Aim"}],
     "transitions": [{"to": "idle"}]},
    {"name": "flash", "duration": 0.2, "transitions": [{"to": "idle"}]},
    {"name": "Death", "duration": 0.4, "events": [{"time": 0.4, "method": "DeathAniamtionFinished"}]}
  ],
  "anyState": [{"trigger": "Hit", "to": "flash"}]
})";

struct Recorder {
    std::vector<std::string> Log;
    // The lambdas keep a pointer to this Recorder, so it must stay at its address while the
    // animator sends notices. Both write to one list, which shows whether a call came before or
    // after an exit.
    void Attach(Animator& a) {
        a.MethodEvents().Add([this](std::string_view m) { Log.push_back("call " + std::string(m)); });
        a.StateExited().Add([this](std::string_view s) { Log.push_back("exit " + std::string(s)); });
    }
};

// EXPECT is used because ASSERT only works in a function returning void; after a failed parse the
// null controller is still returned. Each call parses the text again, so tests share no
// controller.
std::shared_ptr<AnimatorController> Turret() {
    auto c = AnimatorController::FromText(TURRET, "turret");
    EXPECT_NE(c, nullptr);
    return c;
}

TEST(AnimatorTest, TriggersMoveBetweenStatesAndWaitUntilAStateCanTakeThem) {
    Animator a(Turret());
    Recorder r;
    r.Attach(a);
    EXPECT_EQ(a.CurrentStateName(), "idle");

    a.SetTrigger("Shoot");
    a.SetTrigger("NoSuchTrigger"); // ignored
    // No time passes, yet the trigger is taken, and taking it clears it.
    a.Update(0.0f);
    EXPECT_EQ(a.CurrentStateName(), "Shoot");
    EXPECT_FALSE(a.IsTriggerSet("Shoot"));

    // "Shoot" cannot be taken from Shoot: it stays set and fires once idle is back.
    a.SetTrigger("Shoot");
    for (int i = 0; i < 5; ++i)
        a.Update(0.1f);
    // Five steps of 0.1 reach the 0.5 end of Shoot. The waiting trigger is not looked at again in
    // the update that enters idle, so the next one takes it.
    EXPECT_EQ(a.CurrentStateName(), "idle");
    EXPECT_TRUE(a.IsTriggerSet("Shoot"));
    a.Update(0.01f);
    EXPECT_EQ(a.CurrentStateName(), "Shoot");

    // An any-state trigger also leaves the state it leads to, so a flash restarts on a new hit.
    a.SetTrigger("Hit");
    // The trigger is taken before time moves, so this 0.1 is spent in flash. Had it run in Shoot
    // first, Aim at 0.1 would be called again and show up in the log.
    a.Update(0.1f);
    a.SetTrigger("Hit");
    a.Update(0.15f);
    EXPECT_EQ(a.CurrentStateName(), "flash");
    // The second hit restarted flash at 0. Without that, 0.1 + 0.15 would have passed its 0.2 end.
    EXPECT_NEAR(a.StateTime(), 0.15f, 1e-5f);
    a.Update(0.05f);
    EXPECT_EQ(a.CurrentStateName(), "idle");

    EXPECT_EQ(r.Log, (std::vector<std::string>{"exit idle", "call Aim", "call Shoot", "exit Shoot",
                                               "exit idle", "exit Shoot", "exit flash", "exit flash"}));
}

TEST(AnimatorTest, SpeedScalesStateTimeAndEventsFireInTimeOrder) {
    struct Case {
        float Speed;
        float Dt;
        std::vector<int> FramesOfCalls; // update index at which Aim, Shoot fire
    };
    const Case cases[] = {
        {1.0f, 0.1f, {0, 2}}, // 0.1 reaches Aim, 0.3 reaches Shoot
        {2.0f, 0.1f, {0, 1}}, // 0.2, 0.4
        {0.5f, 0.1f, {1, 5}}, // 0.1 after two frames, 0.3 after six
        {1.0f, 1.0f, {0, 0}}, // one long frame fires both, in order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.Speed << " dt " << c.Dt);
        Animator a(Turret());
        ASSERT_TRUE(a.Play("Shoot"));
        a.SetSpeed(c.Speed);
        std::vector<std::pair<std::string, int>> calls;
        int frame = 0;
        a.MethodEvents().Add([&](std::string_view m) { calls.emplace_back(std::string(m), frame); });
        // Eight frames run past the last expected call of each row, so a repeated call would spoil
        // the count of two.
        for (; frame < 8; ++frame)
            a.Update(c.Dt);
        ASSERT_EQ(calls.size(), 2u);
        // Aim comes first although the JSON lists Shoot before it, because 0.1 is earlier than
        // 0.3.
        EXPECT_EQ(calls[0], (std::pair<std::string, int>{"Aim", c.FramesOfCalls[0]}));
        EXPECT_EQ(calls[1], (std::pair<std::string, int>{"Shoot", c.FramesOfCalls[1]}));
    }

    Animator paused(Turret());
    paused.Play("Shoot");
    // A negative speed is stored as 0: the state stands still and does not run backwards.
    paused.SetSpeed(-3.0f);
    EXPECT_EQ(paused.Speed(), 0.0f);
    paused.Update(1.0f);
    EXPECT_EQ(paused.StateTime(), 0.0f);
}

TEST(AnimatorTest, EndOfStateEventFiresOnceAndTheStateHolds) {
    Animator a(Turret());
    int finished = 0;
    a.MethodEvents().Add([&](std::string_view m) { finished += m == "DeathAniamtionFinished"; });
    a.Play("Death");
    // 30 frames of 1/60 s make 0.5 s, past the 0.4 end. Death neither loops nor has a transition,
    // so it rests at its end, and the event placed exactly there must not fire on the later
    // frames.
    for (int i = 0; i < 30; ++i)
        a.Update(1.0f / 60.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(a.IsHolding());
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f);
    a.Play("Death"); // playing it again starts it again
    a.Update(1.0f);
    EXPECT_EQ(finished, 2);
}

TEST(AnimatorTest, ExitNoticeListenerThatPlaysAStateWinsOverTheTransition) {
    // The turret plays "idle" itself when told Shoot has ended; the rest of that frame is dropped.
    Animator a(Turret());
    Recorder r;
    r.Attach(a);
    // Added after the recorder, so "exit Shoot" is logged before this listener plays Death. By
    // then the transition has already entered idle, which is why a second "exit idle" follows.
    a.StateExited().Add([&](std::string_view s) {
        if (s == "Shoot") a.Play("Death");
    });
    a.Play("Shoot");
    // Shoot ends after 0.5 of the 0.8, and the other 0.3 is not carried into Death.
    a.Update(0.8f);
    EXPECT_EQ(a.CurrentStateName(), "Death");
    EXPECT_EQ(a.StateTime(), 0.0f);
    EXPECT_EQ(r.Log,
              (std::vector<std::string>{"exit idle", "call Aim", "call Shoot", "exit Shoot", "exit idle"}));
}

TEST(AnimatorTest, MethodListenerThatSwitchesStateStopsTheOldStatesLaterEvents) {
    Animator a(Turret());
    std::vector<std::string> calls;
    a.MethodEvents().Add([&](std::string_view m) {
        calls.emplace_back(m);
        if (m == "Aim") a.Play("idle");
    });
    a.Play("Shoot");
    // This step covers both Aim at 0.1 and Shoot at 0.3, but leaving the state at Aim drops the
    // later call.
    a.Update(0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"Aim"});
    EXPECT_EQ(a.CurrentStateName(), "idle");
}

TEST(AnimatorTest, ListenerMayDestroyTheAnimator) {
    auto a = std::make_unique<Animator>(Turret());
    int calls = 0;
    // A step of 1.0 would otherwise call both Aim and Shoot, so a count of 1 shows that Update
    // stopped. The lambda touches nothing after the reset, as its own captures may go with the
    // animator.
    a->MethodEvents().Add([&](std::string_view) {
        ++calls;
        a.reset();
    });
    a->Play("Shoot");
    a->Update(1.0f); // must not touch the destroyed animator after the first call
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a, nullptr);
}

TEST(AnimatorTest, MalformedDataIsRefusedWithALogLine) {
    struct Case {
        const char* Name;
        const char* Json;
        const char* Line;
    };
    const Case cases[] = {
        {"not json", "{", "not valid JSON"},
        {"no states", R"({"states": []})", "no state"},
        {"missing target", R"({"states": [{"name": "a", "transitions": [{"to": "b"}]}]})",
         "missing state \"b\""},
        {"twice", R"({"states": [{"name": "a"}, {"name": "a"}]})", "defined twice"},
        {"bad default", R"({"default": "z", "states": [{"name": "a"}]})", "default animator state \"z\""},
        {"any state without trigger", R"({"states": [{"name": "a"}], "anyState": [{"to": "a"}]})",
         "needs a trigger"},
        {"event without method", R"({"states": [{"name": "a", "events": [{"time": 1}]}]})",
         "names no method"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new capture for each row keeps a line logged by one case from satisfying the next.
        Log::Capture cap;
        EXPECT_EQ(AnimatorController::FromText(c.Json, "machine.json"), nullptr);
        EXPECT_TRUE(cap.Contains(c.Line));
        EXPECT_TRUE(cap.Contains("machine.json"));
    }
    // Without a controller, Play refuses, Update does nothing and the state name is empty.
    Animator empty;
    EXPECT_FALSE(empty.Play("idle"));
    empty.Update(1.0f);
    EXPECT_EQ(empty.CurrentStateName(), "");
}

TEST(AnimatorTest, FramesShowTheSpriteOfTheCurrentTime) {
    // The later frame is listed first, so the sprite must be chosen by time and not by list order.
    // No default is named, and the machine starts in its only state.
    auto c = AnimatorController::FromText(R"({"states": [{"name": "flash", "duration": 0.3, "loop": true,
        "frames": [{"time": 0.2, "sprite": "b"}, {"time": 0, "sprite": "a"}]}]})",
                                          "flash");
    ASSERT_NE(c, nullptr);
    Animator a(c);
    ASSERT_NE(a.CurrentSprite(), nullptr);
    EXPECT_EQ(*a.CurrentSprite(), "a");
    a.Update(0.25f);
    EXPECT_EQ(*a.CurrentSprite(), "b");
    a.Update(0.1f); // wrapped to 0.05
    EXPECT_EQ(*a.CurrentSprite(), "a");
}

} // namespace
} // namespace zv
