#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace zv {

// One frame of the game, always in this order:
//   0  Time::BeginFrame(unscaledDt)
//   1  input (the driver's input hook), then the services that report back on the
//      main thread: finished content loads, HTTP replies, messages from the Android
//      side that are due (AndroidMessages, by the real clock), audio play positions
//   2  pending Start hooks; then each fixed step due (Time::TakeFixedSteps):
//        Time::BeginFixedStep, fixed-step hooks (physics step and its trigger
//        callbacks), component FixedUpdate hooks, Time::EndFixedStep
//   3  pending Start hooks, then component Update hooks (creation order)
//   4  step routines whose wait is over, then delayed calls (InvokeLater) that are due
//   5  timers, then tweens
//   6  component LateUpdate hooks, then component OnGUI hooks (one interface event, the
//      frame's repaint)
//   7  drawing (the driver's draw hook)
//   8  routines waiting for the end of the frame, deferred destruction, then pending
//      scene unloads and loads
// Everything runs on the calling (main) thread.
class MainLoop {
public:
    // Runs one frame of unscaledDt seconds.
    static void Frame(float unscaledDt);

    // The driver's hooks; an empty function removes one.
    static void SetInputHook(std::function<void()> hook);
    static void SetDrawHook(std::function<void()> hook);
    // Runs once per fixed step with the step length, before component FixedUpdate
    // hooks, in the order added.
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
