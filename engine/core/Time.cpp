#include "engine/core/Time.h"

#include <cmath>

namespace zv {

namespace {

constexpr float FIXED_STEP = 0.02f;
constexpr int DEFAULT_TARGET_FPS = 60;
// Float sums of frame times land a hair short of a whole step now and then; without
// this slack a step would slip to the next frame at random.
constexpr double STEP_SLACK = 1e-6;

struct Clocks {
    float UnscaledDt = 0;
    float ScaledDt = 0;
    double Time = 0; // scaled, kept in double and read as float
    double UnscaledTime = 0;
    double Realtime = 0;
    double FixedTime = 0; // scaled time of the fixed steps taken so far
    double Accumulator = 0;
    float Scale = 1;
    std::uint64_t Frames = 0;
    int TargetFps = DEFAULT_TARGET_FPS;
    bool InFixed = false;
    bool Held = false;
};

Clocks g_Clocks;

} // namespace

float Time::DeltaTime() {
    return g_Clocks.InFixed ? FIXED_STEP : g_Clocks.ScaledDt;
}
float Time::UnscaledDeltaTime() {
    return g_Clocks.UnscaledDt;
}
float Time::TimeSinceStart() {
    return static_cast<float>(g_Clocks.InFixed ? g_Clocks.FixedTime : g_Clocks.Time);
}
float Time::UnscaledTime() {
    return static_cast<float>(g_Clocks.UnscaledTime);
}
double Time::RealtimeSinceStartup() {
    return g_Clocks.Realtime;
}

float Time::TimeScale() {
    return g_Clocks.Scale;
}
void Time::SetTimeScale(float scale) {
    g_Clocks.Scale = (std::isfinite(scale) && scale > 0) ? scale : 0.0f;
}

bool Time::Held() {
    return g_Clocks.Held;
}
void Time::SetHeld(bool held) {
    g_Clocks.Held = held;
}

float Time::FixedDeltaTime() {
    return FIXED_STEP;
}
bool Time::InFixedStep() {
    return g_Clocks.InFixed;
}

std::uint64_t Time::FrameCount() {
    return g_Clocks.Frames;
}

int Time::TargetFrameRate() {
    return g_Clocks.TargetFps;
}
void Time::SetTargetFrameRate(int fps) {
    g_Clocks.TargetFps = fps > 0 ? fps : 0;
}

void Time::BeginFrame(float unscaledDt) {
    if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
    Clocks& c = g_Clocks;
    c.InFixed = false;
    c.UnscaledDt = unscaledDt;
    c.ScaledDt = c.Held ? 0.0f : unscaledDt * c.Scale;
    c.Time += c.ScaledDt;
    c.UnscaledTime += unscaledDt;
    c.Realtime += unscaledDt;
    c.Accumulator += c.ScaledDt;
    ++c.Frames;
}

int Time::TakeFixedSteps() {
    Clocks& c = g_Clocks;
    const double step = FIXED_STEP;
    int due = static_cast<int>(std::floor((c.Accumulator + STEP_SLACK) / step));
    if (due <= 0) return 0;
    if (due > MAX_FIXED_STEPS_PER_FRAME) {
        // Drop the backlog beyond the cap, keep the part of a step already gathered.
        c.Accumulator = std::fmod(c.Accumulator, step);
        // Keep the fixed clock level with the scaled clock so it does not lag for ever.
        c.FixedTime = c.Time - c.Accumulator - MAX_FIXED_STEPS_PER_FRAME * step;
        return MAX_FIXED_STEPS_PER_FRAME;
    }
    c.Accumulator -= due * step;
    if (c.Accumulator < 0) c.Accumulator = 0;
    return due;
}

void Time::BeginFixedStep() {
    g_Clocks.InFixed = true;
    g_Clocks.FixedTime += FIXED_STEP;
}

void Time::EndFixedStep() {
    g_Clocks.InFixed = false;
}

void Time::Reset() {
    g_Clocks = Clocks{};
}

} // namespace zv
