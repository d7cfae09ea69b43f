#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/ReferenceScreen.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace zv {

struct WindowSettings {
    std::string Title = "Zervane";
    // Client size in pixels; 0 fits the portrait reference canvas to the screen.
    int Width = 0;
    int Height = 0;
    bool Vsync = true;
    // Above 0: every frame stands for this many seconds of game time, whatever the wall
    // clock says, and frames are still paced at the target rate. A scripted run plays the
    // same game each time this way; on a slow machine it plays slower, not differently.
    // 0: frames take the time they take (a stall counts at most MAX_FRAME_TIME).
    float FixedFrameTime = 0;
};

// Runs the main loop in an SDL window: a resizable portrait window, a vsync renderer
// where there is one, Time::TargetFrameRate() frames a second (a frame limiter paces
// the loop when vsync does not), mouse, touch and keys fed to Input (then whatever the
// installed InputSource queues), and a clean exit
// when the window is closed or quit is requested. On high-DPI screens the window draws
// at the screen's full resolution, and Input reports pointers in those pixels.
//
// The driver installs the main loop's input and draw hooks while it is open, so only
// one driver may exist at a time.
class WindowDriver {
public:
    static constexpr int REFERENCE_WIDTH = REFERENCE_SCREEN_WIDTH;
    static constexpr int REFERENCE_HEIGHT = REFERENCE_SCREEN_HEIGHT;
    // The height of the default window when the screen has room for it.
    static constexpr int DEFAULT_HEIGHT = 720;
    // A frame longer than this (a stall, a dragged window) counts as this long, so
    // timers do not leap ahead by seconds at once.
    static constexpr float MAX_FRAME_TIME = 0.25f;
    // When the measured frame rate is logged, in seconds after the loop started.
    static constexpr double FPS_LOG_AFTER = 3.0;

    struct Size {
        int Width;
        int Height;
    };
    // The default window for a usable screen area: the reference canvas scaled to
    // DEFAULT_HEIGHT, or smaller so that it fits with room for the window's frame.
    static Size FitPortrait(int usableWidth, int usableHeight);
    // Output pixels per window pixel for Input::SetPointerScale: (1, 1) while either size
    // is unknown.
    static Vec2 PointerScaleFor(Size window, Size output);

    WindowDriver() = default;
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Starts SDL video, opens the window and its renderer and installs the hooks.
    // False (with a log line) when there is no video or no window.
    bool Open(const WindowSettings& settings = {});
    // True when the last Open failed because there is no display to show a window on: SDL
    // found no video at all, or only a driver that shows nothing ("offscreen", "dummy")
    // without SDL_VIDEODRIVER asking for it.
    bool NoDisplay() const { return m_NoDisplay; }
    // Destroys renderer and window and shuts SDL video down. Safe to call twice.
    void Close();
    bool IsOpen() const { return m_Window != nullptr; }

    // Runs frames until quit; returns the process exit code (0).
    int Run();
    // Runs at most n paced frames; stops early on quit. Returns the frames run.
    int RunFrames(int n);

    Renderer& GetRenderer() { return m_Renderer; }
    SDL_Window* Window() const { return m_Window; }
    // Called in the frame's draw pass after the target was cleared.
    void SetDrawCallback(std::function<void(Renderer&)> draw) { m_Draw = std::move(draw); }
    // Frames per second over the last full second (0 before the first second ends).
    double MeasuredFps() const { return m_Fps; }
    // True when the renderer's vsync already paces the loop at the target rate.
    bool PacedByVsync() const { return m_PacedByVsync; }

private:
    bool StepFrame();
    void InputPass();
    // Tells Input how window pixels map to the renderer's output.
    void UpdatePointerScale();
    void DrawPass();
    void Pace(int targetFps);
    void MeasureFps();

    SDL_Window* m_Window = nullptr;
    Renderer m_Renderer;
    std::function<void(Renderer&)> m_Draw;
    bool m_VideoStarted = false;
    bool m_NoDisplay = false;
    bool m_PacedByVsync = false;
    float m_FixedFrameTime = 0;
    int m_RefreshRate = 0;
    std::uint64_t m_LastCounter = 0; // start of the previous frame
    std::uint64_t m_Deadline = 0;    // when the next frame may start (limiter)
    std::uint64_t m_LoopStart = 0;
    std::uint64_t m_FpsWindowStart = 0;
    int m_FpsFrames = 0;
    double m_Fps = 0;
    bool m_FpsLogged = false;
};

} // namespace zv
