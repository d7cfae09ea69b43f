#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace zv {

// Runs the main loop with no window: every frame is exactly FRAME_TIME seconds,
// frames run back to back as fast as the CPU allows, and input comes from a script
// (and from the installed InputSource, after the script's steps of the frame).
// Frames can be drawn offscreen (SDL's software renderer) and written as PNG.
//
// The driver installs the main loop's input and draw hooks while it is alive, so
// only one driver may exist at a time. Script frames count the frames this driver
// has run: frame 0 is the first one.
class HeadlessDriver {
public:
    static constexpr float FRAME_TIME = 1.0f / 60.0f;
    // The portrait reference canvas: the size of captured frames unless told otherwise.
    static constexpr int DEFAULT_WIDTH = REFERENCE_SCREEN_WIDTH;
    static constexpr int DEFAULT_HEIGHT = REFERENCE_SCREEN_HEIGHT;

    HeadlessDriver();
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Draws every following frame into a width x height offscreen surface.
    bool EnableFrames(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
    Renderer& GetRenderer() { return m_Renderer; }
    // Called in the frame's draw pass, after the target was cleared, when frames are on.
    void SetDrawCallback(std::function<void(Renderer&)> draw) { m_Draw = std::move(draw); }

    // Script steps take effect in the input pass of their frame, in the order given.
    // A step for a frame already run takes effect in the next frame.
    void ScriptAxis(std::uint64_t frame, Vec2 axis);
    void ScriptClearAxis(std::uint64_t frame);
    void ScriptPointer(std::uint64_t frame, PointerPhase phase, Vec2 position, int id = Input::MOUSE_POINTER);
    // Down at the frame, up at the next one, at the same point.
    void ScriptTap(std::uint64_t frame, Vec2 position, int id = Input::MOUSE_POINTER);
    void ScriptKey(std::uint64_t frame, Key key, bool down);
    // Writes the frame as a PNG after its draw pass; turns frames on at the default
    // size if they are off.
    void CaptureFrame(std::uint64_t frame, std::string path);

    // Runs up to n frames; stops early once quit is requested. Returns the frames run.
    int RunFrames(int n);
    // Runs frames until done() holds (checked before each frame and after the last),
    // at most maxFrames. True when done() held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    std::uint64_t FramesRun() const { return m_Frame; }
    // Captures whose PNG was written whole, and those that failed (each logged).
    int CapturesWritten() const { return m_CapturesWritten; }
    int CapturesFailed() const { return m_CapturesFailed; }

private:
    enum class StepKind : std::uint8_t { Axis, ClearAxis, Pointer, Key, Capture };
    struct Step {
        std::uint64_t Frame = 0;
        StepKind Kind = StepKind::Axis;
        PointerPhase Phase = PointerPhase::Down;
        int Id = 0;
        Vec2 Value;
        Key KeyCode = Key::Unknown;
        bool Down = false;
        std::string Path;
    };
    static Step MakeStep(std::uint64_t frame, StepKind kind);
    void Add(Step step);
    void InputPass();
    void DrawPass();
    bool StopRequested() const;

    Renderer m_Renderer;
    std::function<void(Renderer&)> m_Draw;
    std::vector<Step> m_Script;          // sorted by frame, stable
    std::size_t m_Next = 0;              // first step not yet taken
    std::vector<std::size_t> m_Captures; // this frame's capture steps (indices below m_Next)
    std::uint64_t m_Frame = 0;
    int m_CapturesWritten = 0;
    int m_CapturesFailed = 0;
};

} // namespace zv
