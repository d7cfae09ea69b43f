#pragma once

namespace zv {

// The objects' share of one frame; the main loop (engine/app MainLoop::Frame) calls these
// in its fixed order, and nothing else should run a frame by hand.

// The game's own tick dispatcher: one object that hands each pass to the components it
// lists, ahead of the engine's component hooks of the same pass. Installed by the game
// (it lives above the engine), so the frame can give it its written place.
class UpdateDispatcher {
public:
    virtual void DispatchFixedUpdate() = 0;
    virtual void DispatchUpdate() = 0;
    virtual void DispatchLateUpdate() = 0;
    virtual void DispatchGUI() = 0;

protected:
    ~UpdateDispatcher() = default;
};
// nullptr removes it; a second install replaces the first.
void SetUpdateDispatcher(UpdateDispatcher* dispatcher);
UpdateDispatcher* CurrentUpdateDispatcher();

// Start of every component that became live since the last call.
void RunStartPass();
// The dispatcher's fixed step, then FixedUpdate hooks of one fixed step.
void RunFixedUpdatePass();
// Pending Starts, the dispatcher's update, then Update hooks in creation order.
void RunUpdatePass();
// Step routines whose wait is over, then delayed calls that are due.
void RunRoutinePass();
// The dispatcher's late pass, then LateUpdate hooks.
void RunLateUpdatePass();
// The dispatcher's GUI pass, then OnGUI hooks, once per interface event of the frame; the
// frame has one, its repaint.
void RunGUIPass();
// Routines waiting for the end of the frame, then deferred destruction, then pending
// scene unloads and loads.
void RunEndOfFramePass();
// Destroys every object and scene and drops every routine and pending call (tests,
// shutdown). Registered scenes and templates stay.
void ResetObjects();

} // namespace zv
