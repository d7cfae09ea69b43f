#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace zv {

class GameObject;

// Position, rotation and scale of one game object, relative to its parent, and the
// ordered list of its children. Rotation is kept as Euler angles in degrees, applied
// z first, then x, then y; 2D code only touches z, and (0, 180, 0) mirrors an object.
// World queries walk the parent chain: O(depth).
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return *m_Owner; }

    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p) { m_LocalPosition = p; }
    Vec3 LocalEulerAngles() const { return m_LocalEuler; }
    void SetLocalEulerAngles(Vec3 degrees) { m_LocalEuler = degrees; }
    float LocalRotationZ() const { return m_LocalEuler.z; }
    void SetLocalRotationZ(float degrees) { m_LocalEuler.z = degrees; }
    // Negative components mirror; a zero component flattens that axis.
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s) { m_LocalScale = s; }

    // World position. Setting it solves for the local position through the parents;
    // an axis some parent scales by zero keeps its current local value.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // Sum of the z rotations up the chain (the 2D world angle in degrees).
    float RotationZ() const;

    // Local point of this transform to world, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return m_Parent; }
    Transform& Root();
    // Moves this transform under parent (nullptr: to the root of its object's scene),
    // as the last child. With worldPositionStays the world position is kept, otherwise
    // the local values are. Making a transform a child of itself or of one of its
    // descendants is refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t ChildCount() const { return m_Children.size(); }
    Transform* GetChild(std::size_t i) const { return i < m_Children.size() ? m_Children[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return m_Children; }

    // Position among the parent's children (or among the scene's roots).
    int SiblingIndex() const;
    // Clamped into range; moves the later siblings along.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Counts every change of a parent or of a sibling order anywhere, so that a pass caching
    // what it derived from the hierarchy (the interface's layout) knows when to look again.
    static std::uint64_t HierarchyChanges() { return s_HierarchyChanges; }

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;

    Vec3 ApplyLocal(Vec3 p) const;
    Vec3 InverseLocal(Vec3 p, Vec3 fallback) const;
    std::vector<Transform*>& SiblingList();

    static inline std::uint64_t s_HierarchyChanges = 0;

    GameObject* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    Vec3 m_LocalPosition;
    Vec3 m_LocalEuler;
    Vec3 m_LocalScale = Vec3::One();
};

} // namespace zv
