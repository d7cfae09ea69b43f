#pragma once

namespace zv {

// Progress of a load or unload that finishes over later frames. A step routine can
// `co_await` it (or a shared_ptr to it) until IsDone().
class AsyncOperation {
public:
    // 0..1. A scene load held back by AllowSceneActivation(false) stops at 0.9.
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    // When false, a finished scene load waits at 0.9 without replacing the scenes.
    bool AllowSceneActivation() const { return m_AllowActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowActivation = allow; }

    // For the code that runs the operation.
    void SetProgress(float p) { m_Progress = p; }
    void Finish() {
        m_Progress = 1.0f;
        m_Done = true;
    }

private:
    float m_Progress = 0;
    bool m_Done = false;
    bool m_AllowActivation = true;
};

} // namespace zv
