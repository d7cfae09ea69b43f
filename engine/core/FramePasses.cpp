#include "engine/core/FramePasses.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace zv {

void RunStartPass() {
    ComponentHooks::RunStarts();
}
void RunFixedUpdatePass() {
    ComponentHooks::RunFixedUpdate();
}

void RunUpdatePass() {
    ComponentHooks::RunStarts();
    ComponentHooks::RunUpdate();
}

void RunRoutinePass() {
    RoutineScheduler::RunPass();
    DelayedCalls::Run();
}

void RunLateUpdatePass() {
    ComponentHooks::RunLateUpdate();
}

void RunGUIPass() {
    ComponentHooks::RunGUI();
}

void RunEndOfFramePass() {
    RoutineScheduler::RunEndOfFrame();
    GameObject::FlushDestroyQueue();
    SceneManager::ProcessPending();
}

void ResetObjects() {
    SceneManager::Reset();
}

} // namespace zv
