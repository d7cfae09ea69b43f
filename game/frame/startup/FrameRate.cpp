/*
 * Averages the frame rates sampled over updateInterval and writes the rounded-down mean into the
 * text, coloured by the gradient. Start must run first, since it fills the countdown that OnUpdate
 * works down.
 */
#include "game/frame/startup/FrameRate.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/CurrentSettings.h"

namespace {
// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}
int Channel(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

std::string FrameRate::ToHex(zv::Color c) {
    return fmt::format("{:02X}{:02X}{:02X}", Channel(c.r), Channel(c.g), Channel(c.b));
}

void FrameRate::Start() {
    timeleft = updateInterval;
    OnSettingsChanged();
}

void FrameRate::OnSettingsChanged() {
    CurrentSettings* settings = CurrentSettings::Instance();
    // Without a settings object the counter is shown.
    countFPS = settings ? settings->ShowFrameRate : true;
    if (zv::Text* text = TextUI.Get()) text->Owner().SetActive(countFPS);
}

void FrameRate::OnUpdate() {
    zv::Text* text = TextUI.Get();
    if (!text || !countFPS) return;
    // Real frame time: the scaled one is 0 while the game is paused, and the rate then
    // reads 0 instead of 0 / 0.
    const float dt = zv::Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    timeleft -= dt;
    // This is a mean of per-frame rates, not frames over time: at time scale 1, frames of 0.01 s
    // and 0.03 s give (100 + 33.3) / 2, shown as 66, while 2 / 0.04 would be 50.
    accum += zv::Time::TimeScale() / dt;
    ++frames;
    if (timeleft > 0) return;
    // The slack keeps single-precision rounding of a steady rate (1 / (1/30)) from showing 29.
    rate = static_cast<int>(std::floor(accum / static_cast<float>(frames) + RATE_SLACK));
    framerate = std::to_string(rate);
    std::string shown = textFormat;
    // A rate of 30 reads the gradient at 0.51, about half way; 60 gives 1.02.
    ReplaceAll(shown, "{0}", ToHex(textGradient.Evaluate(static_cast<float>(rate) * GRADIENT_PER_FRAME)));
    ReplaceAll(shown, "{1}", framerate);
    text->SetText(shown);
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}
