/*
 * Checks how coroutines started on a component are resumed, ended and released. The bodies write
 * into locals of the test passed by reference, the test plays frames by hand, and the locals then
 * show how far a body got. RoutineScheduler's count and a flag set by a local's destructor tell
 * whether an ended routine is really gone. Because the bodies hold references, those locals must
 * stay alive until their routine has ended or been released.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ObjectsFixture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace zv::test {
namespace {

class RoutineTest : public ObjectsTest {
protected:
    Component* Host(const char* name = "host") { return GameObject::Create(name)->AddComponent<Component>(); }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int n = 0;
    // The lambda captures nothing and takes the counter as a parameter: a coroutine keeps its
    // parameters in its own frame, while captures stay in the lambda object, which may be gone by
    // the time the body resumes.
    auto body = [](int& count) -> Routine {
        ++count;
        co_await NextFrame();
        ++count;
        co_await NextFrame();
        ++count;
    };
    RoutineId id = Host()->StartRoutine(body(n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(RoutineScheduler::IsRunning(id));
    Frame();
    EXPECT_EQ(n, 2);
    Frame();
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(RoutineScheduler::IsRunning(id));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealWaitsGoOn) {
    bool scaled = false, real = false;
    auto waitScaled = [](bool& done) -> Routine {
        co_await WaitForSeconds(0.5f);
        done = true;
    };
    auto waitReal = [](bool& done) -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        done = true;
    };
    Component* host = Host();
    host->StartRoutine(waitScaled(scaled));
    host->StartRoutine(waitReal(real));

    Frames(10); // 1/6 s of both clocks
    Time::SetTimeScale(0);
    Frames(60); // a second of real time, none of scaled
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);

    Time::SetTimeScale(1);
    Frames(15); // 0.25 + 1/6 s: still short of 0.5
    EXPECT_FALSE(scaled);
    // Twelve more frames add 0.2 s, which brings the scaled wait to about 0.62 s.
    Frames(12);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, AWaitObjectCanBeReusedAndCountsFromEachAwait) {
    std::vector<float> stamps;
    auto body = [](std::vector<float>& out) -> Routine {
        WaitForSeconds every(0.25f);
        for (int i = 0; i < 3; ++i) {
            co_await every;
            out.push_back(Time::TimeSinceStart());
        }
    };
    Host()->StartRoutine(body(stamps));
    // Sixty frames of 0.05 s give 3 s, well over the 0.75 s the three waits need. A wait can end
    // only on a frame, so the tolerance is one frame plus a little for rounding.
    Frames(60, 0.05f);
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_NEAR(stamps[0], 0.25f, 0.051f);
    EXPECT_NEAR(stamps[1] - stamps[0], 0.25f, 0.051f);
    EXPECT_NEAR(stamps[2] - stamps[1], 0.25f, 0.051f);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheLatePassOfTheSameFrame) {
    struct Late : Component {
        std::vector<std::string>* Log;
        explicit Late(std::vector<std::string>& l) : Log(&l) {}
        unsigned Hooks() const override { return HookLateUpdate; }
        void LateUpdate() override { Log->push_back("late"); }
    };
    auto body = [](std::vector<std::string>& out) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await EndOfFrame();
            out.push_back("end" + std::to_string(Time::FrameCount()));
        }
    };
    GameObject* obj = GameObject::Create();
    obj->AddComponent<Late>(log);
    Frame(); // start the late hook
    // The setup frame was frame 1, which is why the expected entries begin at end2.
    log.clear();
    obj->AddComponent<Component>()->StartRoutine(body(log));
    Frames(2);
    // Each end-of-frame wait takes exactly one frame, never two in the same pass.
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end2", "late", "end3"}));
}

TEST_F(RoutineTest, WaitsForOperationsAndNestedRoutines) {
    auto op = std::make_shared<AsyncOperation>();
    std::vector<std::string> steps;
    auto inner = [](std::vector<std::string>& out) -> Routine {
        out.push_back("inner begins");
        co_await NextFrame();
        co_await NextFrame();
        out.push_back("inner ends");
    };
    // Capturing inner by reference holds because both lambdas live in the test until the routine
    // has finished. The operation comes in by value, so the coroutine frame has its own share of
    // it.
    auto outer = [&inner](std::vector<std::string>& out, std::shared_ptr<AsyncOperation> pending) -> Routine {
        co_await pending; // held by the routine while it waits
        out.push_back("loaded");
        co_await inner(out);
        out.push_back("after inner");
        AsyncOperation done;
        done.Finish();
        co_await done; // already done: no wait
        out.push_back("no wait");
    };
    Host()->StartRoutine(outer(steps, op));
    Frames(3);
    EXPECT_TRUE(steps.empty());
    op->Finish();
    // One frame is enough to pass the finished operation and to run the inner routine up to its
    // first wait: a nested routine starts at once, like an outer one.
    Frame();
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded", "inner begins"}));
    Frames(2);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"loaded", "inner begins", "inner ends", "after inner", "no wait"}));
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

// Sets a flag when its frame is freed: shows the routine's locals were released.
struct Sentinel {
    bool* Freed;
    ~Sentinel() { *Freed = true; }
};

// The loop has no exit, so the destructor of s can run only when the suspended frame is destroyed
// from outside. That makes the flag a proof of release, not of a normal return.
Routine Forever(bool& freed, int& steps) {
    Sentinel s{&freed};
    for (;;) {
        co_await NextFrame();
        ++steps;
    }
}

Routine Nested(bool& innerFreed, bool& outerFreed, int& steps) {
    Sentinel s{&outerFreed};
    co_await Forever(innerFreed, steps);
}

TEST_F(RoutineTest, StoppingAndDestroyingTheOwnerEndRoutines) {
    struct Case {
        const char* what;
        std::function<void(Component&)> end;
    };
    std::vector<Case> cases = {
        {"StopAllRoutines of the component", [](Component& c) { c.StopAllRoutines(); }},
        {"StopAllRoutines of the object", [](Component& c) { c.Owner().StopAllRoutines(); }},
        {"object destroyed at once", [](Component& c) { GameObject::DestroyImmediate(&c.Owner()); }},
        {"component destroyed at frame end", [](Component& c) { GameObject::Destroy(&c); }},
    };
    for (auto& c : cases) {
        bool innerFreed = false, outerFreed = false;
        int steps = 0;
        Component* host = Host();
        Component* other = Host("other");
        bool otherFreed = false;
        int otherSteps = 0;
        host->StartRoutine(Nested(innerFreed, outerFreed, steps));
        other->StartRoutine(Forever(otherFreed, otherSteps));
        Frames(2);
        c.end(*host);
        // A component given to Destroy goes at the end of this frame, so its routine may still
        // take a step here; the count to compare with is read only afterwards.
        Frame();
        int stepsAtEnd = steps;
        Frames(2);
        EXPECT_TRUE(innerFreed) << c.what;
        EXPECT_TRUE(outerFreed) << c.what;
        EXPECT_EQ(steps, stepsAtEnd) << c.what;
        EXPECT_FALSE(otherFreed) << c.what;
        // Two frames before the end, one for it and two after make 5 steps.
        EXPECT_EQ(otherSteps, 5) << c.what;
        // The other routine holds references to this pass's locals, so it has to be released
        // before they go out of scope.
        ResetObjects();
        EXPECT_TRUE(otherFreed) << c.what;
    }
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwner) {
    auto selfStop = [](Component* self, int& after) -> Routine {
        co_await NextFrame();
        // Stopping from inside does not cut the running body short: it goes on to its next
        // co_await and ends there.
        self->StopAllRoutines();
        co_await NextFrame(); // ends here
        ++after;
    };
    auto selfDestroy = [](Component* self, int& after) -> Routine {
        co_await NextFrame();
        // After this call self is gone. The body still runs up to its next wait, but must not
        // touch the component or its object again.
        GameObject::DestroyImmediate(&self->Owner());
        co_await NextFrame();
        ++after;
    };
    int after = 0;
    Component* a = Host("a");
    a->StartRoutine(selfStop(a, after));
    Component* b = Host("b");
    Ref<GameObject> rb(&b->Owner());
    b->StartRoutine(selfDestroy(b, after));
    Frames(3);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(rb);
    EXPECT_EQ(RoutineScheduler::Count(), 0u);
}

TEST_F(RoutineTest, RoutinesOfKeptObjectsSurviveSceneLoads) {
    SceneManager::RegisterScene("Menu", [](Scene&) {});
    SceneManager::RegisterScene("GameLevel", [](Scene&) {});
    SceneManager::LoadScene("Menu");
    Frame();
    auto loader = [](int& phase) -> Routine {
        auto op = SceneManager::LoadSceneAsync("GameLevel");
        // With activation held, progress halts at 0.9, so the loop below ends and the routine
        // picks the moment of the switch. Awaiting op without allowing activation first would
        // leave the routine waiting.
        op->SetAllowSceneActivation(false);
        while (op->Progress() < 0.9f)
            co_await NextFrame();
        phase = 1;
        op->SetAllowSceneActivation(true);
        co_await op;
        phase = 2;
    };
    int phase = 0;
    Component* keeper = Host("SceneMgr");
    // The loader's host has to be out of the Menu scene before the switch; otherwise the routine
    // would be destroyed by the very load it is waiting for.
    DontDestroyOnLoad(&keeper->Owner());
    keeper->StartRoutine(loader(phase));
    bool doomedFreed = false;
    int doomedSteps = 0;
    Host("doomed")->StartRoutine(Forever(doomedFreed, doomedSteps));
    Frames(4);
    EXPECT_EQ(phase, 2);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "GameLevel");
    EXPECT_TRUE(doomedFreed);
}

} // namespace
} // namespace zv::test
