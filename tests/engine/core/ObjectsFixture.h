#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

namespace zv::test {

// A fresh world per test, and the objects' frame passes in the main loop's order
// (the main loop itself lives in engine/app and has its own order test).
class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Time::Reset();
        ResetObjects();
        SceneManager::ClearRegistry();
        Prefabs::Clear();
        Timers::Instance().Clear();
        Tweens::Instance().Clear();
    }
    void TearDown() override {
        ResetObjects();
        SceneManager::ClearRegistry();
        Prefabs::Clear();
        Timers::Instance().Clear();
        Tweens::Instance().Clear();
        Time::Reset();
    }

    static void Frame(float dt = 1.0f / 60.0f) {
        Time::BeginFrame(dt);
        RunStartPass();
        for (int i = Time::TakeFixedSteps(); i > 0; --i) {
            Time::BeginFixedStep();
            RunFixedUpdatePass();
            Time::EndFixedStep();
        }
        RunUpdatePass();
        RunRoutinePass();
        Timers::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        Tweens::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        RunLateUpdatePass();
        RunEndOfFramePass();
    }
    // Hook log shared by the recorders of a test; outlives every object.
    std::vector<std::string> log;

    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
};

// Writes every lifecycle and per-frame hook it gets into a shared log as "<tag>.<Hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& log, std::string tag, bool startEnabled = true,
             unsigned hooks = HookUpdate | HookFixedUpdate | HookLateUpdate)
        : m_Log(&log), m_Tag(std::move(tag)), m_HookMask(hooks) {
        SetEnabled(startEnabled);
    }
    unsigned Hooks() const override { return m_HookMask; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }

    void Note(const char* hook) { m_Log->push_back(m_Tag + "." + hook); }
    std::vector<std::string>* m_Log;
    std::string m_Tag;
    unsigned m_HookMask;
};

} // namespace zv::test
