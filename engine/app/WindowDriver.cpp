/*
 * Opens an SDL window and plays the main loop in it at the target frame rate. Open brings up
 * video, window, renderer and hooks in that order; Close undoes this and also cleans up after an
 * Open that failed halfway. StepFrame works out the frame's length, passes it to MainLoop::Frame,
 * which calls back into InputPass and DrawPass, then measures the rate and waits for the next
 * frame. The counter values kept between frames use 0 for "not started", and Open puts them back
 * to it.
 */
#include "engine/app/WindowDriver.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/app/InputSource.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace zv {

namespace {

// Share of the usable screen a default window may take, leaving room for its frame.
constexpr float SCREEN_SHARE = 0.9f;
// Background of frames before anything is drawn.
constexpr Color CLEAR_COLOR{0, 0, 0, 1};

} // namespace

WindowDriver::Size WindowDriver::FitPortrait(int usableWidth, int usableHeight) {
    float height = float(DEFAULT_HEIGHT);
    // A usable height of 1000 keeps the default 720, while 600 gives 540. A size of 0 means
    // unknown and sets no limit.
    if (usableHeight > 0) height = std::min(height, std::floor(float(usableHeight) * SCREEN_SHARE));
    float width = std::floor(height * float(REFERENCE_WIDTH) / float(REFERENCE_HEIGHT));
    // When the width is still too large it becomes the limit, and the height is worked out again
    // from it to keep the proportions.
    if (usableWidth > 0 && width > float(usableWidth) * SCREEN_SHARE) {
        width = std::floor(float(usableWidth) * SCREEN_SHARE);
        height = std::floor(width * float(REFERENCE_HEIGHT) / float(REFERENCE_WIDTH));
    }
    return {std::max(1, int(width)), std::max(1, int(height))};
}

// A 400x800 window with an 800x1600 output gives (2, 2).
Vec2 WindowDriver::PointerScaleFor(Size window, Size output) {
    if (window.Width <= 0 || window.Height <= 0 || output.Width <= 0 || output.Height <= 0) return {1, 1};
    return {float(output.Width) / float(window.Width), float(output.Height) / float(window.Height)};
}

WindowDriver::~WindowDriver() {
    Close();
}

bool WindowDriver::Open(const WindowSettings& settings) {
    Close();
    m_NoDisplay = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::ErrorF("No video: {}", SDL_GetError());
        m_NoDisplay = true;
        return false;
    }
    // Set before anything else can fail, so that Close in the error paths below pairs this start
    // with one SDL_QuitSubSystem.
    m_VideoStarted = true;
    // With no display SDL falls back to drivers that draw nowhere; a window there would run
    // unseen for good. Only an explicit SDL_VIDEODRIVER may choose one (tests do).
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as not asking.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
        Log::ErrorF("No display: SDL found only its \"{}\" video driver, which shows nothing", driver);
        m_NoDisplay = true;
        // Close leaves m_NoDisplay alone, so the caller can still read the reason after the
        // failure.
        Close();
        return false;
    }

    Size size{settings.Width, settings.Height};
    if (size.Width <= 0 || size.Height <= 0) {
        SDL_Rect usable{};
        // On failure the bounds are zero, which FitPortrait takes as unknown, giving the default
        // height.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
        size = FitPortrait(usable.w, usable.h);
    }
    m_Window =
        SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.Width,
                         size.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_Window) {
        Log::ErrorF("No window: {}", SDL_GetError());
        Close();
        return false;
    }
    if (!m_Renderer.AttachWindow(m_Window, settings.Vsync)) {
        Close();
        return false;
    }
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(m_Window);
    // An unknown rate is stored as 0. With a target of 60, a 59 Hz display is within the tolerance
    // of 2 and vsync paces; 0 and 144 are not, and the limiter does.
    m_RefreshRate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    const int target = Time::TargetFrameRate();
    // Vsync paces the loop by itself only on a display that refreshes at the target
    // rate; anywhere else (no vsync, 144 Hz, an unknown rate) the limiter does.
    m_PacedByVsync = m_Renderer.IsVsync() && target > 0 && std::abs(m_RefreshRate - target) <= 2;

    int w = 0, h = 0;
    SDL_GetWindowSize(m_Window, &w, &h);
    UpdatePointerScale();
    const Vec2 scale = Input::PointerScale();
    // Queues the starting size in output pixels, without waiting for a resize event: a width of
    // 400 at scale 2 is sent as 800. The scale must be updated first, and rounding absorbs the
    // inexact ratio.
    Input::QueueResize(int(std::lround(float(w) * scale.x)), int(std::lround(float(h) * scale.y)));
    MainLoop::SetInputHook([this] { InputPass(); });
    MainLoop::SetDrawHook([this] { DrawPass(); });
    // Negative, infinite and NaN values become 0, which selects measured frame times.
    m_FixedFrameTime =
        std::isfinite(settings.FixedFrameTime) ? std::max(0.0f, settings.FixedFrameTime) : 0.0f;
    m_LastCounter = m_Deadline = m_LoopStart = m_FpsWindowStart = 0;
    m_FpsFrames = 0;
    m_Fps = 0;
    m_FpsLogged = false;
    Log::InfoF("Window {}x{} ({}x{} pixels) on {} ({} Hz), {}{}", w, h, m_Renderer.OutputWidth(),
               m_Renderer.OutputHeight(), SDL_GetCurrentVideoDriver(), m_RefreshRate,
               m_PacedByVsync ? "paced by vsync" : "paced by the frame limiter",
               m_FixedFrameTime > 0 ? ", fixed frame time" : "");
    return true;
}

void WindowDriver::Close() {
    // The hooks are removed only if this driver has a window, so closing one that was never opened
    // leaves another driver's hooks in place.
    if (m_Window) {
        MainLoop::SetInputHook({});
        MainLoop::SetDrawHook({});
    }
    // The renderer lets go of the window before the window is destroyed.
    m_Renderer.DetachBackend();
    Input::SetPointerScale({1, 1});
    if (m_Window) SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_VideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_VideoStarted = false;
}

int WindowDriver::Run() {
    while (StepFrame()) {
    }
    return 0;
}

int WindowDriver::RunFrames(int n) {
    int run = 0;
    while (run < n && StepFrame())
        ++run;
    return run;
}

bool WindowDriver::StepFrame() {
    if (!m_Window || Input::QuitRequested() || MainLoop::QuitRequested()) return false;
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const int target = Time::TargetFrameRate();
    // The first frame has no earlier one to measure from, so it gets the target period, or 1/60 s
    // when no target is set. Later frames use the measured time unless a fixed frame time replaces
    // it.
    float dt = target > 0 ? 1.0f / float(target) : 1.0f / 60.0f;
    if (m_LastCounter == 0)
        m_LoopStart = m_FpsWindowStart = now;
    else if (m_FixedFrameTime <= 0)
        dt = std::min(float(double(now - m_LastCounter) / double(freq)), MAX_FRAME_TIME);
    if (m_FixedFrameTime > 0) dt = m_FixedFrameTime;
    m_LastCounter = now;

    MainLoop::Frame(dt);
    MeasureFps();
    Pace(target);
    return !Input::QuitRequested() && !MainLoop::QuitRequested();
}

void WindowDriver::UpdatePointerScale() {
    if (!m_Window) return;
    Size window{0, 0}, output{0, 0};
    SDL_GetWindowSize(m_Window, &window.Width, &window.Height);
    // Between frames nothing draws into a render target, so this is the window's output.
    output = {m_Renderer.OutputWidth(), m_Renderer.OutputHeight()};
    Input::SetPointerScale(PointerScaleFor(window, output));
}

void WindowDriver::InputPass() {
    UpdatePointerScale();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Moved to a screen of another density, or resized: later events use the new ratio.
        if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                              event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
            UpdatePointerScale();
        Input::HandleSdlEvent(event);
    }
    InputSource::FeedInstalled();
    Input::BeginFrame();
}

void WindowDriver::DrawPass() {
    m_Renderer.BeginFrame(CLEAR_COLOR);
    if (m_Draw) m_Draw(m_Renderer);
    m_Renderer.Present();
}

void WindowDriver::Pace(int targetFps) {
    if (targetFps <= 0 || m_PacedByVsync) return;
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t period = freq / std::uint64_t(targetFps);
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Counting from the last deadline rather than from now keeps lateness from adding up: a frame
    // that starts 2 ms late is followed by a wait 2 ms shorter. The first call has no deadline yet
    // and starts from now.
    m_Deadline = m_Deadline == 0 ? now + period : m_Deadline + period;
    // Far behind (a stall): start over from now instead of rushing frames to catch up.
    if (now > m_Deadline + period) m_Deadline = now;
    while (now < m_Deadline) {
        // Whole milliseconds, rounded down: with 5.4 ms left it sleeps 4 and checks again; with
        // 1.4 ms left it only yields, round after round, until the deadline.
        const std::uint64_t ms = (m_Deadline - now) * 1000 / freq;
        // Sleep most of the wait; the last millisecond is yielded, as sleeps overshoot.
        SDL_Delay(ms > 1 ? Uint32(ms - 1) : 0);
        now = SDL_GetPerformanceCounter();
    }
}

void WindowDriver::MeasureFps() {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    ++m_FpsFrames;
    // A window closes at the first frame past one second, so the count is divided by its real
    // length: 61 frames in 1.016 s give about 60.0.
    const double window = double(now - m_FpsWindowStart) / double(freq);
    if (window >= 1.0) {
        m_Fps = double(m_FpsFrames) / window;
        m_FpsFrames = 0;
        m_FpsWindowStart = now;
        // Logged once per Open. The value covers only the window just closed, so slow frames at
        // start-up do not pull it down.
        if (!m_FpsLogged && double(now - m_LoopStart) / double(freq) >= FPS_LOG_AFTER) {
            Log::InfoF("Frame rate: {:.1f} frames per second", m_Fps);
            m_FpsLogged = true;
        }
    }
}

} // namespace zv
