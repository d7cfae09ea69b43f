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
#include "tests/support/EngineTest.h"

namespace zv::test {

// A fresh world per test, frames through the main loop.
class ObjectsTest : public EngineTest {
protected:
    // Hook log shared by the recorders of a test; outlives every object.
    std::vector<std::string> log;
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
