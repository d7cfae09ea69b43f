/*
 * Converts points between a transform's local space and the world, and edits the hierarchy that
 * those conversions walk. Going out, each transform from the bottom up scales, rotates and then
 * shifts the point; going in, the walk starts at the root and undoes those steps in reverse.
 * Siblings share one ordered list, held by their parent or, for roots, by the scene, and SetParent
 * keeps that list and the parent link in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace zv {

namespace {

// Angles are in degrees. A z of 90 takes (1, 0, 0) to (0, 1, 0).
Vec3 Rotate(Vec3 p, Vec3 euler) {
    // z, then x, then y.
    if (euler.z != 0) {
        float c = std::cos(euler.z * DEG2RAD), s = std::sin(euler.z * DEG2RAD);
        p = {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
    }
    if (euler.x != 0) {
        float c = std::cos(euler.x * DEG2RAD), s = std::sin(euler.x * DEG2RAD);
        p = {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
    }
    if (euler.y != 0) {
        float c = std::cos(euler.y * DEG2RAD), s = std::sin(euler.y * DEG2RAD);
        p = {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
    }
    return p;
}

// Undoes Rotate: y, x, z order with the sine signs flipped. A change to one needs the matching
// change in the other.
Vec3 RotateBack(Vec3 p, Vec3 euler) {
    if (euler.y != 0) {
        float c = std::cos(euler.y * DEG2RAD), s = std::sin(euler.y * DEG2RAD);
        p = {c * p.x - s * p.z, p.y, s * p.x + c * p.z};
    }
    if (euler.x != 0) {
        float c = std::cos(euler.x * DEG2RAD), s = std::sin(euler.x * DEG2RAD);
        p = {p.x, c * p.y + s * p.z, -s * p.y + c * p.z};
    }
    if (euler.z != 0) {
        float c = std::cos(euler.z * DEG2RAD), s = std::sin(euler.z * DEG2RAD);
        p = {c * p.x + s * p.y, -s * p.x + c * p.y, p.z};
    }
    return p;
}

// A zero scale flattens its axis, so the original coordinate cannot be recovered and the fallback
// stands in.
float Unscale(float v, float s, float fallback) {
    return s != 0 ? v / s : fallback;
}

} // namespace

Vec3 Transform::ApplyLocal(Vec3 p) const {
    Vec3 scaled{p.x * m_LocalScale.x, p.y * m_LocalScale.y, p.z * m_LocalScale.z};
    return m_LocalPosition + Rotate(scaled, m_LocalEuler);
}

Vec3 Transform::InverseLocal(Vec3 p, Vec3 fallback) const {
    Vec3 r = RotateBack(p - m_LocalPosition, m_LocalEuler);
    return {Unscale(r.x, m_LocalScale.x, fallback.x), Unscale(r.y, m_LocalScale.y, fallback.y),
            Unscale(r.z, m_LocalScale.z, fallback.z)};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = ApplyLocal(local);
    for (const Transform* t = m_Parent; t; t = t->m_Parent)
        p = t->ApplyLocal(p);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    return InverseLocal(p, Vec3{});
}

Vec3 Transform::Position() const {
    // A transform's own rotation and scale do not move its origin, so the conversion starts at the
    // parent.
    return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(Vec3 world) {
    if (!m_Parent) {
        m_LocalPosition = world;
        return;
    }
    // The parent's step is undone separately so that, on an axis where its scale is 0, the current
    // local coordinate is kept instead of becoming 0.
    Vec3 p = m_Parent->m_Parent ? m_Parent->m_Parent->InverseTransformPoint(world) : world;
    m_LocalPosition = m_Parent->InverseLocal(p, m_LocalPosition);
}

// A plain sum of z angles, not wrapped: 200 under 200 reads 400. Turns about x and y play no part.
float Transform::RotationZ() const {
    float z = 0;
    for (const Transform* t = this; t; t = t->m_Parent)
        z += t->m_LocalEuler.z;
    return z;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, which lets SetParent reject self-parenting with the same
    // test.
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == &ancestor) return true;
    return false;
}

std::vector<Transform*>& Transform::SiblingList() {
    if (m_Parent) return m_Parent->m_Children;
    return m_Owner->m_Scene->m_Roots;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::WarningF("Cannot parent \"{}\" under itself or one of its children", m_Owner->Name());
        return;
    }
    ++s_HierarchyChanges;
    // Position, active state and sibling list all depend on the old parent, so they are read
    // before the link changes.
    Vec3 world = Position();
    bool wasActive = m_Owner->ActiveInHierarchy();
    auto& from = SiblingList();
    from.erase(std::find(from.begin(), from.end(), this));
    if (parent) {
        m_Parent = parent;
        parent->m_Children.push_back(this);
        m_Owner->m_Scene = nullptr;
    } else {
        // A child's own scene pointer is null, so the scene is fetched while the parent is still
        // linked.
        Scene* scene = m_Owner->GetScene();
        m_Parent = nullptr;
        m_Owner->m_Scene = scene;
        scene->m_Roots.push_back(this);
    }
    // Only the position is preserved; local rotation and scale now apply under the new parent.
    if (worldPositionStays) SetPosition(world);
    m_Owner->RefreshActive(wasActive);
}

int Transform::SiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    ++s_HierarchyChanges;
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // Clamped after the removal: in A, B, C, moving A to 1 gives B, A, C, and moving it to 9 puts
    // it last.
    int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

} // namespace zv
