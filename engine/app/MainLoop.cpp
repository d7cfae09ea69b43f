/*
 * Runs a frame by calling the engine's services and component passes one after another on the
 * calling thread. Only the two driver hooks and the list of fixed-step hooks are kept here; the
 * clock lives in Time and the quit request in Device. Setting a driver hook replaces the previous
 * one, while fixed-step hooks add up until removed.
 */
#include "engine/app/MainLoop.h"

#include "engine/android/AndroidMessages.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/app/InputSource.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiEventSystem.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { MainLoop::Reset(); }};
} // namespace

namespace {
std::function<void()> s_Input;
std::function<void()> s_Draw;
Event<float> s_FixedStepHooks;
} // namespace

void MainLoop::Frame(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    // Calling an empty std::function throws, so a frame without a driver hook has to be tested
    // for.
    if (s_Input) s_Input();
    Content::Update();
    Http::Update();
    AndroidMessages::Deliver();
    Audio::Update(unscaledDt);

    RunStartPass();
    // The count is taken once, before the loop, so nothing a step does changes how many steps this
    // frame runs.
    const int steps = Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        if (Physics2D::Installed()) Physics2D::Step(Time::FixedDeltaTime());
        s_FixedStepHooks.Invoke(Time::FixedDeltaTime());
        RunFixedUpdatePass();
        Time::EndFixedStep();
    }

    RunUpdatePass();
    UiEventSystem::RunEvents();
    ArmatureComponent::AdvanceClocks();
    RunRoutinePass();
    Timers::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    Tweens::Instance().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    RunLateUpdatePass();
    RunGUIPass();
    if (s_Draw) s_Draw();
    RunEndOfFramePass();
}

void MainLoop::SetInputHook(std::function<void()> hook) {
    s_Input = std::move(hook);
}
void MainLoop::SetDrawHook(std::function<void()> hook) {
    s_Draw = std::move(hook);
}
Subscription MainLoop::AddFixedStepHook(std::function<void(float)> hook) {
    return s_FixedStepHooks.Add(std::move(hook));
}
void MainLoop::RemoveFixedStepHook(Subscription s) {
    s_FixedStepHooks.Remove(s);
}
void MainLoop::RequestQuit() {
    Device::Quit();
}
bool MainLoop::QuitRequested() {
    return Device::QuitRequested();
}

// A driver that is still alive is cut off as well: later frames run without its input and drawing
// until hooks are set again.
void MainLoop::Reset() {
    s_Input = {};
    s_Draw = {};
    s_FixedStepHooks.Clear();
    InputSource::Install(nullptr);
    Device::ResetQuit();
}

} // namespace zv
