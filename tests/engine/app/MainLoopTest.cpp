/*
 * Pins down the order of the phases within MainLoop::Frame. Hooks, components, routines, timers,
 * tweens and dispatchers each append a word to g_Log when they run, and the tests compare the
 * whole log with the expected sequence, so a phase that moves, repeats or goes missing shows up.
 * The remaining tests check that fixed steps follow scaled time and that a quit is only a flag
 * until it is read or reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerReceiver2D.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/support/EngineTest.h"

namespace zv {
namespace {

// Shared by all the probes below. The fixture empties it around each test, and a test clears it
// between frames to look at one frame alone.
std::vector<std::string> g_Log;

// Takes part in every pass a component can: fixed, per-frame and late hooks, a step
// routine that waits a frame and then the end of the frame, and one delayed call.
struct Probe : Component {
    GameObject* DestroyInUpdate = nullptr;
    bool LoadInUpdate = false;
    unsigned Hooks() const override { return HookUpdate | HookFixedUpdate | HookLateUpdate; }
    void Awake() override {
        // InvokeLater finds the method by this name, so the string has to match the one passed
        // there.
        RegisterMethod("Ping", [] { g_Log.push_back("invoke"); });
    }
    void Start() override { g_Log.push_back("start"); }
    void FixedUpdate() override { g_Log.push_back("fixed"); }
    void Update() override {
        g_Log.push_back("update");
        // The exchange empties the field before the call, so the next frame does not destroy the
        // same object a second time. LoadInUpdate is used up in the same way.
        if (DestroyInUpdate) GameObject::Destroy(std::exchange(DestroyInUpdate, nullptr));
        if (std::exchange(LoadInUpdate, false)) SceneManager::LoadScene("Next");
    }
    void LateUpdate() override { g_Log.push_back("late"); }
};

// Logs the moment of the real destruction, which comes later than the Destroy call made in Update.
struct Victim : Component {
    void OnDestroy() override { g_Log.push_back("destroy"); }
};

// Each round logs two words: one after NextFrame, in the routine pass, and one after EndOfFrame,
// past the draw. The loop has no end, so the same pair shows up in every frame.
Routine Ticker() {
    for (;;) {
        co_await NextFrame();
        g_Log.push_back("routine");
        co_await EndOfFrame();
        g_Log.push_back("endofframe");
    }
}

// Turns the physics step into a log entry: the enter callback is called while the step is being
// run.
struct Sensor : Component, TriggerReceiver2D {
    void OnTriggerEnter2D(Collider2D*, Collider2D*) override { g_Log.push_back("trigger"); }
};

// Stands in for the game's tick dispatcher, which lives above the engine.
struct Dispatcher : UpdateDispatcher {
    void DispatchFixedUpdate() override { g_Log.push_back("dispatch.fixed"); }
    void DispatchUpdate() override { g_Log.push_back("dispatch.update"); }
    void DispatchLateUpdate() override { g_Log.push_back("dispatch.late"); }
    void DispatchGUI() override { g_Log.push_back("dispatch.gui"); }
};

class MainLoopTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Log.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_Log.clear();
    }
};

TEST_F(MainLoopTest, EveryPassRunsInTheWrittenOrder) {
    // The builder leaves the scene empty and only logs, which shows when the load asked for in
    // Update is carried out.
    SceneManager::RegisterScene("Next", [](Scene&) { g_Log.push_back("sceneload"); });
    MainLoop::SetInputHook([] { g_Log.push_back("input"); });
    MainLoop::AddFixedStepHook([](float step) {
        EXPECT_FLOAT_EQ(step, Time::FixedDeltaTime());
        EXPECT_TRUE(Time::InFixedStep());
        g_Log.push_back("physics");
    });
    MainLoop::SetDrawHook([] { g_Log.push_back("draw"); });

    GameObject* host = GameObject::Create("Probe");
    // Without this the scene load at the end of the first frame would take the probe along, and
    // the second frame would have nothing to log.
    DontDestroyOnLoad(host);
    auto* probe = host->AddComponent<Probe>();
    probe->StartRoutine(Ticker());
    // A delay of 0 falls due in the first frame, in the pass after the routines. It fires once, so
    // "invoke" is absent from the second frame.
    InvokeLater(probe, "Ping", 0);
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Victim>();
    probe->DestroyInUpdate = victim;
    probe->LoadInUpdate = true;
    // An interval of 0 fires once in every frame, not over and over within one.
    Timers::Instance().Every(0, [] { g_Log.push_back("timer"); });
    // The tween takes 10 s, far more than the two frames last, so it is still updating in the
    // second.
    float value = 0;
    Tweens::Instance()
        .To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
        .OnUpdate([](float) { g_Log.push_back("tween"); });

    // One fixed step falls due in a frame a little longer than the step.
    const float dt = Time::FixedDeltaTime() * 1.25f;
    MainLoop::Frame(dt);
    // Destroy and LoadScene are both called in Update, yet their entries come last: the frame
    // finishes with the old objects, then they are destroyed, then the new scene loads.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"input", "start", "physics", "fixed", "update", "routine",
                                               "invoke", "timer", "tween", "late", "draw", "endofframe",
                                               "destroy", "sceneload"}));

    g_Log.clear();
    // The first frame left a quarter of a step over, so 0.25 + 1.25 = 1.5 steps are due and again
    // exactly one runs.
    MainLoop::Frame(dt);
    // What happens once is gone: start, invoke, destroy and sceneload. The rest keeps its order.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"input", "physics", "fixed", "update", "routine", "timer",
                                               "tween", "late", "draw", "endofframe"}));
}

// The phases that belong to no component's hooks: the physics step, the interface
// events, the game's dispatcher and the armature clock, each at its written place.
TEST_F(MainLoopTest, ThePhasesOutsideTheComponentHooksHaveTheirPlace) {
    // This hook stands where a driver would take in input, so it must call BeginFrame itself.
    // Otherwise the queued Escape would not reach the interface events.
    MainLoop::SetInputHook([] {
        Input::BeginFrame();
        g_Log.push_back("input");
    });
    MainLoop::AddFixedStepHook([](float) { g_Log.push_back("fixedhook"); });
    MainLoop::SetDrawHook([] { g_Log.push_back("draw"); });

    // A trigger pair that overlaps from the start: its enter callback is the physics step.
    ASSERT_TRUE(Physics2D::LoadLayers(R"({"layers": ["Default"], "matrix": {"Default": ["Default"]}})"));
    // Installed after the fixed step hook, yet "trigger" comes before "fixedhook" in the log: the
    // place of physics does not depend on the order of registration.
    Physics2D::Install();
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Rigidbody2D>();
    a->AddComponent<CircleCollider2D>(10.0f)->SetIsTrigger(true);
    // Only A carries a Sensor, so the overlapping pair logs a single "trigger".
    a->AddComponent<Sensor>();
    GameObject::Create("B")->AddComponent<CircleCollider2D>(10.0f);

    // The Escape key queued below raises OnBack, which marks the phase of the interface events.
    UiEventSystem::Create()->OnBack.Add([] { g_Log.push_back("ui"); });
    Input::QueueKey(Key::Escape, true);

    Dispatcher dispatcher;
    SetUpdateDispatcher(&dispatcher);
    GameObject::Create("Probe")->AddComponent<Probe>();

    // An armature 0.01 s before its "StartShoot" frame event.
    ArmatureFactory factory;
    Content::SetRoot(std::string(ZV_SOURCE_DIR) + "/tests/engine/anim/fixtures");
    ASSERT_TRUE(factory.LoadSkeletonData("SkeletonData/Hero/Hero_ske", "Hero", 1.0f));
    ArmatureComponent* arm =
        ArmatureComponent::Build(*GameObject::Create("Hero"), "Hero", ArmatureFlavour::World, factory);
    ASSERT_NE(arm, nullptr);
    arm->GetArmature().Play("Shoot");
    // Moved on before the listener is added, so nothing passed on the way is logged. The event
    // lies at 0.20 s, and the frame below carries the clock from 0.19 s past it.
    factory.Clock().AdvanceTime(0.19f);
    arm->GetArmature().Events().Add([](const ArmatureEvent& e) {
        // Other kinds of armature events would add entries, so only frame events are logged.
        if (e.Type == ArmatureEventType::Frame) g_Log.push_back("armature");
    });

    MainLoop::Frame(Time::FixedDeltaTime() * 1.25f);
    // In the fixed, normal and late phases the dispatcher comes before the components' own hooks.
    // The interface and the armature clock lie between Update and the late phase.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"input", "start", "trigger", "fixedhook", "dispatch.fixed",
                                               "fixed", "dispatch.update", "update", "ui", "armature",
                                               "dispatch.late", "late", "dispatch.gui", "draw"}));
    ResetEngine(); // the factory goes before the objects on its clock otherwise
}

TEST_F(MainLoopTest, FixedStepsFollowScaledTime) {
    int steps = 0;
    Subscription s = MainLoop::AddFixedStepHook([&](float) { ++steps; });
    // 3.5 steps of time run three whole steps; the half step is carried over.
    MainLoop::Frame(Time::FixedDeltaTime() * 3.5f);
    EXPECT_EQ(steps, 3);
    Time::SetTimeScale(0);
    // At time scale 0 a whole second adds no scaled time, so no step falls due.
    MainLoop::Frame(1.0f);
    EXPECT_EQ(steps, 3);
    Time::SetTimeScale(1);
    MainLoop::RemoveFixedStepHook(s);
    // Time runs again and steps fall due, but the hook is gone, so the count stays at 3.
    MainLoop::Frame(1.0f);
    EXPECT_EQ(steps, 3);
}

TEST_F(MainLoopTest, QuitIsARequestTheDriverReads) {
    EXPECT_FALSE(MainLoop::QuitRequested());
    MainLoop::RequestQuit();
    EXPECT_TRUE(MainLoop::QuitRequested());
    MainLoop::Reset();
    EXPECT_FALSE(MainLoop::QuitRequested());
}

} // namespace
} // namespace zv
