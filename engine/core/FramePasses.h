#pragma once

namespace zv {

// The objects' share of one frame; the main loop calls these in its fixed order.

// Start of every component that became live since the last call.
void RunStartPass();
// FixedUpdate hooks of one fixed step.
void RunFixedUpdatePass();
// Pending Starts, then Update hooks in creation order.
void RunUpdatePass();
// Step routines whose wait is over, then delayed calls that are due.
void RunRoutinePass();
void RunLateUpdatePass();
// OnGUI hooks, once per interface event of the frame; the frame has one, its repaint.
void RunGUIPass();
// Routines waiting for the end of the frame, then deferred destruction, then pending
// scene unloads and loads.
void RunEndOfFramePass();
// Destroys every object and scene and drops every routine and pending call (tests,
// shutdown). Registered scenes and templates stay.
void ResetObjects();

} // namespace zv
