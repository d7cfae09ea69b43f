/*
 * Runs each pass of a frame as a short fixed sequence of calls, with the installed dispatcher
 * ahead of the matching component hooks. The dispatcher is a borrowed pointer and the one piece of
 * state here; while it is null, passes go straight on to the hooks.
 */
#include "engine/core/FramePasses.h"

#include "engine/core/ComponentHooks.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace zv {

namespace {
UpdateDispatcher* s_Dispatcher = nullptr;
}

void SetUpdateDispatcher(UpdateDispatcher* dispatcher) {
    s_Dispatcher = dispatcher;
}
UpdateDispatcher* CurrentUpdateDispatcher() {
    return s_Dispatcher;
}

void RunStartPass() {
    ComponentHooks::RunStarts();
}
void RunFixedUpdatePass() {
    if (s_Dispatcher) s_Dispatcher->DispatchFixedUpdate();
    ComponentHooks::RunFixedUpdate();
}

void RunUpdatePass() {
    ComponentHooks::RunStarts();
    if (s_Dispatcher) s_Dispatcher->DispatchUpdate();
    ComponentHooks::RunUpdate();
}

void RunRoutinePass() {
    RoutineScheduler::RunPass();
    DelayedCalls::Run();
}

void RunLateUpdatePass() {
    if (s_Dispatcher) s_Dispatcher->DispatchLateUpdate();
    ComponentHooks::RunLateUpdate();
}

void RunGUIPass() {
    if (s_Dispatcher) s_Dispatcher->DispatchGUI();
    ComponentHooks::RunGUI();
}

void RunEndOfFramePass() {
    // Objects that these routines pass to Destroy are still flushed this frame, before pending
    // scene work runs.
    RoutineScheduler::RunEndOfFrame();
    GameObject::FlushDestroyQueue();
    SceneManager::ProcessPending();
}

void ResetObjects() {
    SceneManager::Reset();
}

} // namespace zv
