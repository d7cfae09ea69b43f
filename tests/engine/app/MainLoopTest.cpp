#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

namespace zv {
namespace {

std::vector<std::string> g_Log;

// Takes part in every pass a component can: fixed, per-frame and late hooks, a step
// routine that waits a frame and then the end of the frame, and one delayed call.
struct Probe : Component {
    GameObject* DestroyInUpdate = nullptr;
    bool LoadInUpdate = false;
    unsigned Hooks() const override { return HookUpdate | HookFixedUpdate | HookLateUpdate; }
    void Awake() override {
        RegisterMethod("Ping", [] { g_Log.push_back("invoke"); });
    }
    void Start() override { g_Log.push_back("start"); }
    void FixedUpdate() override { g_Log.push_back("fixed"); }
    void Update() override {
        g_Log.push_back("update");
        if (DestroyInUpdate) GameObject::Destroy(std::exchange(DestroyInUpdate, nullptr));
        if (std::exchange(LoadInUpdate, false)) SceneManager::LoadScene("Next");
    }
    void LateUpdate() override { g_Log.push_back("late"); }
};

struct Victim : Component {
    void OnDestroy() override { g_Log.push_back("destroy"); }
};

Routine Ticker() {
    for (;;) {
        co_await NextFrame();
        g_Log.push_back("routine");
        co_await EndOfFrame();
        g_Log.push_back("endofframe");
    }
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        Log::SetConsole(false);
        ResetObjects();
        SceneManager::ClearRegistry();
        Timers::Instance().Clear();
        Tweens::Instance().Clear();
        MainLoop::Reset();
        Time::Reset();
        g_Log.clear();
    }
};

TEST_F(MainLoopTest, EveryPassRunsInTheWrittenOrder) {
    SceneManager::RegisterScene("Next", [](Scene&) { g_Log.push_back("sceneload"); });
    MainLoop::SetInputHook([] { g_Log.push_back("input"); });
    MainLoop::AddFixedStepHook([](float step) {
        EXPECT_FLOAT_EQ(step, Time::FixedDeltaTime());
        EXPECT_TRUE(Time::InFixedStep());
        g_Log.push_back("physics");
    });
    MainLoop::SetDrawHook([] { g_Log.push_back("draw"); });

    GameObject* host = GameObject::Create("Probe");
    DontDestroyOnLoad(host);
    auto* probe = host->AddComponent<Probe>();
    probe->StartRoutine(Ticker());
    InvokeLater(probe, "Ping", 0);
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Victim>();
    probe->DestroyInUpdate = victim;
    probe->LoadInUpdate = true;
    Timers::Instance().Every(0, [] { g_Log.push_back("timer"); });
    float value = 0;
    Tweens::Instance()
        .To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
        .OnUpdate([](float) { g_Log.push_back("tween"); });

    // One fixed step falls due in a frame a little longer than the step.
    const float dt = Time::FixedDeltaTime() * 1.25f;
    MainLoop::Frame(dt);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"input", "start", "physics", "fixed", "update", "routine",
                                               "invoke", "timer", "tween", "late", "draw", "endofframe",
                                               "destroy", "sceneload"}));

    g_Log.clear();
    MainLoop::Frame(dt);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"input", "physics", "fixed", "update", "routine", "timer",
                                               "tween", "late", "draw", "endofframe"}));
}

TEST_F(MainLoopTest, FixedStepsFollowScaledTime) {
    int steps = 0;
    Subscription s = MainLoop::AddFixedStepHook([&](float) { ++steps; });
    MainLoop::Frame(Time::FixedDeltaTime() * 3.5f);
    EXPECT_EQ(steps, 3);
    Time::SetTimeScale(0);
    MainLoop::Frame(1.0f);
    EXPECT_EQ(steps, 3);
    Time::SetTimeScale(1);
    MainLoop::RemoveFixedStepHook(s);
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
