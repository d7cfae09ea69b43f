/*
 * Moves a rig object toward a target and derives the camera's position from the rig. The rig's
 * transform is the source: its position is copied on each LateUpdate, snap and Camera() call, so
 * moves of the rig made elsewhere show up too. Enabled instances share one list in the order they
 * were enabled, and Main() takes the last.
 */
#include "engine/render/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace zv {
namespace {
// A function-local static is built on first use, so the list exists whatever the order of static
// initialization.
std::vector<CameraFollow*>& EnabledCameras() {
    static std::vector<CameraFollow*> cameras;
    return cameras;
}
} // namespace

CameraFollow::CameraFollow() = default;

CameraFollow::~CameraFollow() {
    auto& all = EnabledCameras();
    // Covers an instance destroyed while still listed; if OnDisable has already removed it, this
    // erases nothing.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CameraFollow::OnEnable() {
    EnabledCameras().push_back(this);
}

void CameraFollow::OnDisable() {
    auto& all = EnabledCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

CameraFollow* CameraFollow::Main() {
    auto& all = EnabledCameras();
    // Disabling the newest camera hands the role back to the one enabled before it.
    return all.empty() ? nullptr : all.back();
}

void CameraFollow::SetOrthographicSize(float size) {
    if (size > 0) m_Camera.Size = size;
}

void CameraFollow::SnapToTarget() {
    if (GameObject* target = m_Target.Get()) {
        Transform& rig = GetTransform();
        const Vec3 p = target->GetTransform().Position();
        rig.SetPosition({p.x, p.y, rig.Position().z});
    }
    SyncFromRig();
}

void CameraFollow::LateUpdate() {
    if (GameObject* target = m_Target.Get()) {
        Transform& rig = GetTransform();
        const Vec3 from = rig.Position();
        const Vec3 to = target->GetTransform().Position();
        const float dt = m_TimeMode == TimeMode::Real ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // Exponential approach: the same path whatever the frame rate.
        const float t = m_Smoothing > 0 ? 1.0f - std::exp(-dt / m_Smoothing) : 1.0f;
        // Going from 0 to 10 with a smoothing of 0.2 s, two steps of 0.1 s reach 3.93 and then
        // 6.32, the same as one step of 0.2 s. The rig's own z is kept.
        rig.SetPosition({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), from.z});
    }
    SyncFromRig();
}

void CameraFollow::SyncFromRig() const {
    m_Camera.Position = GetTransform().Position().XY();
}

const Camera2D& CameraFollow::Camera() const {
    SyncFromRig();
    return m_Camera;
}

Vec2 CameraFollow::WorldToViewport(Vec2 world) const {
    // A view 1 high and m_Aspect wide keeps the proportions without real pixels. The world centre
    // lands at (m_Aspect / 2, 0.5), which becomes (0.5, 0.5) after the division and the flip of y.
    const Rect view{0, 0, m_Aspect, 1};
    const Vec2 s = Camera().WorldToScreen(world, view);
    return {s.x / m_Aspect, 1.0f - s.y};
}

Vec2 CameraFollow::ViewportToWorld(Vec2 viewport) const {
    const Rect view{0, 0, m_Aspect, 1};
    return Camera().ScreenToWorld({viewport.x * m_Aspect, 1.0f - viewport.y}, view);
}

bool CameraFollow::IsOutOfView(Vec2 world) const {
    const Vec2 v = WorldToViewport(world);
    return v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
}

} // namespace zv
