#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace zv {

// One frame of the game, always in this order. It is the only function that runs a frame:
// the drivers, every test fixture and every benchmark call it.
//   0  Time::BeginFrame(unscaledDt)
//   1  input (the driver's input hook fills zv::Input), then the services that report
//      back on the main thread: finished content loads, HTTP replies, messages from the
//      Android side that are due (AndroidMessages, by the real clock), audio play positions
//   2  pending Start hooks; then each fixed step due (Time::TakeFixedSteps):
//        Time::BeginFixedStep, the physics step with its trigger callbacks (once
//        Physics2D::Install was called), fixed-step hooks, the update dispatcher's fixed
//        step, component FixedUpdate hooks, Time::EndFixedStep
//   3  pending Start hooks, the update dispatcher's frame pass (the game's UpdateManager,
//      installed through SetUpdateDispatcher), then component Update hooks (creation order)
//   4  the interface events (UiEventSystem::RunEvents), on the layout the Update hooks
//      left: layout, pointer, wheel, hover, selection, back and confirm
//   5  the armature clock (ArmatureComponent::AdvanceClocks): armatures move and send
//      their events here
//   6  step routines whose wait is over, then delayed calls (InvokeLater) that are due
//   7  timers, then tweens
//   8  the update dispatcher's late pass, then component LateUpdate hooks, then
//      component OnGUI hooks (one interface event, the frame's repaint)
//   9  drawing (the driver's draw hook)
//  10  routines waiting for the end of the frame, deferred destruction, then pending
//      scene unloads and loads
// Everything runs on the calling (main) thread.
class MainLoop {
public:
    // Runs one frame of unscaledDt seconds.
    static void Frame(float unscaledDt);

    // The driver's hooks; an empty function removes one.
    static void SetInputHook(std::function<void()> hook);
    static void SetDrawHook(std::function<void()> hook);
    // Runs once per fixed step with the step length, after the physics step and before
    // the dispatcher and component FixedUpdate hooks, in the order added.
    static Subscription AddFixedStepHook(std::function<void(float)> hook);
    static void RemoveFixedStepHook(Subscription s);

    // Asks the driver to end the game after the current frame; the same request as
    // Device::Quit (the game's own quit button), so safe from any thread.
    static void RequestQuit();
    static bool QuitRequested();

    // Drops the hooks and the quit request (tests).
    static void Reset();
};

} // namespace zv
