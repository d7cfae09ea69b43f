/*
 * Plays a frame-ordered script of input and capture steps into the main loop without a window.
 * RunFrames calls MainLoop::Frame, which calls back into InputPass and DrawPass through the hooks
 * set in the constructor. InputPass takes the steps that are due and notes the captures among
 * them; DrawPass of the same frame saves those as PNG. m_Next splits the script into taken and
 * waiting steps, and the taken part must stay as it is, because m_Captures holds indices into it.
 */
#include "engine/app/HeadlessDriver.h"

#include <algorithm>

#include "engine/app/InputSource.h"
#include "engine/app/MainLoop.h"
#include "engine/core/Log.h"

namespace zv {

HeadlessDriver::HeadlessDriver() {
    m_Captures.reserve(4);
    // The hooks hold `this`, so the destructor has to take them out again before the object is
    // gone.
    MainLoop::SetInputHook([this] { InputPass(); });
    MainLoop::SetDrawHook([this] { DrawPass(); });
}

HeadlessDriver::~HeadlessDriver() {
    MainLoop::SetInputHook({});
    MainLoop::SetDrawHook({});
}

bool HeadlessDriver::EnableFrames(int width, int height) {
    return m_Renderer.CreateOffscreen(width, height);
}

void HeadlessDriver::Add(Step step) {
    // The search starts at m_Next, so no insert shifts a taken step. Equal frames keep their call
    // order: with 3, 5, 8 waiting, another 5 lands between 5 and 8. A step for a past frame lands
    // at m_Next itself.
    auto at = std::upper_bound(m_Script.begin() + std::ptrdiff_t(m_Next), m_Script.end(), step.Frame,
                               [](std::uint64_t frame, const Step& s) { return frame < s.Frame; });
    m_Script.insert(at, std::move(step));
}

HeadlessDriver::Step HeadlessDriver::MakeStep(std::uint64_t frame, StepKind kind) {
    Step step;
    step.Frame = frame;
    step.Kind = kind;
    return step;
}

void HeadlessDriver::ScriptAxis(std::uint64_t frame, Vec2 axis) {
    Step step = MakeStep(frame, StepKind::Axis);
    step.Value = axis;
    Add(std::move(step));
}

void HeadlessDriver::ScriptClearAxis(std::uint64_t frame) {
    Add(MakeStep(frame, StepKind::ClearAxis));
}

void HeadlessDriver::ScriptPointer(std::uint64_t frame, PointerPhase phase, Vec2 position, int id) {
    Step step = MakeStep(frame, StepKind::Pointer);
    step.Phase = phase;
    step.Id = id;
    step.Value = position;
    Add(std::move(step));
}

void HeadlessDriver::ScriptTap(std::uint64_t frame, Vec2 position, int id) {
    ScriptPointer(frame, PointerPhase::Down, position, id);
    ScriptPointer(frame + 1, PointerPhase::Up, position, id);
}

void HeadlessDriver::ScriptKey(std::uint64_t frame, Key key, bool down) {
    Step step = MakeStep(frame, StepKind::Key);
    step.KeyCode = key;
    step.Down = down;
    Add(std::move(step));
}

void HeadlessDriver::CaptureFrame(std::uint64_t frame, std::string path) {
    if (!m_Renderer.HasBackend()) EnableFrames();
    Step step = MakeStep(frame, StepKind::Capture);
    step.Path = std::move(path);
    Add(std::move(step));
}

void HeadlessDriver::InputPass() {
    // DrawPass returns before its own clear when there is no backend, so captures left from the
    // last frame are dropped here.
    m_Captures.clear();
    for (; m_Next < m_Script.size() && m_Script[m_Next].Frame <= m_Frame; ++m_Next) {
        const Step& s = m_Script[m_Next];
        switch (s.Kind) {
        case StepKind::Axis:
            Input::SetMoveAxis(s.Value);
            break;
        case StepKind::ClearAxis:
            Input::ClearMoveAxis();
            break;
        case StepKind::Pointer:
            Input::QueuePointer(s.Phase, s.Id, s.Value);
            break;
        case StepKind::Key:
            Input::QueueKey(s.KeyCode, s.Down);
            break;
        case StepKind::Capture:
            m_Captures.push_back(m_Next);
            break;
        }
    }
    InputSource::FeedInstalled();
    Input::BeginFrame();
}

void HeadlessDriver::DrawPass() {
    if (!m_Renderer.HasBackend()) return;
    m_Renderer.BeginFrame(Color::Black());
    if (m_Draw) m_Draw(m_Renderer);
    // The draw callback may add steps and make the vector move its storage; indices survive that
    // where pointers would not.
    for (std::size_t i : m_Captures) {
        const std::string& path = m_Script[i].Path;
        if (m_Renderer.SavePng(path)) {
            ++m_CapturesWritten;
            Log::InfoF("Frame {} written to {}", m_Frame, path);
        } else {
            ++m_CapturesFailed;
        }
    }
    m_Captures.clear();
}

bool HeadlessDriver::StopRequested() const {
    return MainLoop::QuitRequested() || Input::QuitRequested();
}

int HeadlessDriver::RunFrames(int n) {
    int run = 0;
    for (; run < n && !StopRequested(); ++run) {
        MainLoop::Frame(FRAME_TIME);
        // Raised after the frame, so both passes see the number of the frame under way.
        ++m_Frame;
    }
    return run;
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        // No frame run means quit was requested, and done() has just been false.
        if (RunFrames(1) == 0) return false;
    }
    return done();
}

} // namespace zv
