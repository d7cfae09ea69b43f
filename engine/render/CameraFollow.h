#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera2D.h"

namespace zv {

class GameObject;

// A follow camera on a rig object: each LateUpdate the rig moves toward its target (or
// stays where it is without one), keeping its own z (the rig sits at z = -10), and the
// camera it drives shows the rig's position plus the shake offset. The camera works
// without any renderer: world to viewport and back use the aspect set here.
class CameraFollow : public Component {
public:
    static constexpr float DEFAULT_ASPECT = float(REFERENCE_SCREEN_WIDTH) / float(REFERENCE_SCREEN_HEIGHT);

    CameraFollow();
    ~CameraFollow() override;

    void SetTarget(GameObject* target) { m_Target = target; }
    GameObject* Target() const { return m_Target.Get(); }

    // Half the visible height in world units; non-positive values are refused.
    float OrthographicSize() const { return m_Camera.Size; }
    void SetOrthographicSize(float size);
    // Added to the view centre, not to the rig (screen shake).
    Vec2 Offset() const { return m_Camera.Offset; }
    void SetOffset(Vec2 offset) { m_Camera.Offset = offset; }
    // Seconds for the rig to close about 63% of the distance to its target; 0 snaps.
    float Smoothing() const { return m_Smoothing; }
    void SetSmoothing(float seconds) { m_Smoothing = seconds > 0 ? seconds : 0; }
    // The clock of the smoothing: scaled by default (the rig rests while the game is paused);
    // with real time the rig still glides while the time scale is 0.
    TimeMode SmoothingTimeMode() const { return m_TimeMode; }
    void SetSmoothingTimeMode(TimeMode mode) { m_TimeMode = mode; }
    // Width over height of the view, for viewport maths without a renderer.
    float Aspect() const { return m_Aspect; }
    void SetAspect(float aspect) { m_Aspect = aspect > 0 ? aspect : DEFAULT_ASPECT; }

    // Moves the rig onto the target at once (scene start, teleports).
    void SnapToTarget();

    // The camera to draw the world with, current as of the last LateUpdate or change.
    const Camera2D& Camera() const;

    // World to viewport coordinates: (0, 0) bottom-left, (1, 1) top-right of the view.
    Vec2 WorldToViewport(Vec2 world) const;
    Vec2 ViewportToWorld(Vec2 viewport) const;
    // Outside [0, 1] on either axis.
    bool IsOutOfView(Vec2 world) const;

    // The most recently enabled follow camera still enabled; nullptr when none.
    static CameraFollow* Main();

    unsigned Hooks() const override { return HookLateUpdate; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SyncFromRig() const;

    Ref<GameObject> m_Target;
    float m_Smoothing = 0;
    TimeMode m_TimeMode = TimeMode::Scaled;
    float m_Aspect = DEFAULT_ASPECT;
    mutable Camera2D m_Camera;
};

} // namespace zv
