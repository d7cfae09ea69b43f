#pragma once
#include <cstdint>

namespace zv {

// Which clock drives a timer or a tween: scaled game time (stands still at time scale 0)
// or real time (goes on while the game is paused).
enum class TimeMode { Scaled, Real };

// The game's clocks. The main loop feeds them one frame time per frame; nothing here
// reads the wall clock, so a headless run with a fixed frame time is repeatable.
//
// Scaled time is unscaled time times TimeScale(). At scale 0 every scaled clock stands
// still (DeltaTime() is 0, TimeSinceStart() is frozen, no fixed steps fall due) while the
// unscaled and real clocks go on.
class Time {
public:
    // Scaled frame time; inside a fixed step, FixedDeltaTime().
    static float DeltaTime();
    // The frame time the driver gave, whatever the time scale.
    static float UnscaledDeltaTime();
    // Scaled seconds since start, including the current frame. Inside a fixed step it is
    // the fixed clock (the time that step stands for). Frozen while TimeScale() is 0.
    static float TimeSinceStart();
    // Unscaled seconds since start, including the current frame.
    static float UnscaledTime();
    // Real time since start-up: the sum of the frame times the driver gave (double, so it
    // keeps its precision over long sessions).
    static double RealtimeSinceStartup();

    static float TimeScale();
    // Negative or non-finite values are taken as 0 (frozen).
    static void SetTimeScale(float scale);

    // Held: the game is covered (as by a full-screen advert on a phone, which pauses the
    // app), so scaled time stands still as at scale 0, whatever TimeScale() says. The
    // game's own time scale is kept and counts again once the hold is let go.
    static bool Held();
    static void SetHeld(bool held);

    // Length of one fixed (physics) step in scaled time.
    static float FixedDeltaTime();
    // Most fixed steps one frame may run; the rest of a long hitch is dropped rather
    // than replayed, so a slow frame cannot snowball into slower ones.
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
    static bool InFixedStep();

    // Frames begun since start: 0 before the first BeginFrame, 1 during the first frame.
    static std::uint64_t FrameCount();

    // The rate the window driver aims for (60 by default). Values below 1 mean "as fast
    // as possible" to the driver and are stored as 0.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Main loop only. Starts a frame of unscaledDt seconds (negative or non-finite is 0):
    // advances every clock and adds the scaled time to the fixed-step accumulator.
    static void BeginFrame(float unscaledDt);
    // Number of fixed steps due this frame, at most MAX_FIXED_STEPS_PER_FRAME; takes them
    // from the accumulator. Call once per frame after BeginFrame.
    static int TakeFixedSteps();
    // Bracket each fixed step: DeltaTime() reads FixedDeltaTime() in between and the
    // fixed clock advances by one step.
    static void BeginFixedStep();
    static void EndFixedStep();

    // Back to the state at start-up: clocks at zero, scale 1, 60 frames a second.
    static void Reset();
};

} // namespace zv
