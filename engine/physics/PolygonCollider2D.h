#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonGeometry.h"

namespace zv {

// Any simple polygon (concave, many points), in the object's local frame.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : m_Points(std::move(points)) {}
    const std::vector<Vec2>& Points() const { return m_Points; }
    // Reshapes it at once; what stays inside stays entered.
    void SetPoints(std::vector<Vec2> points);

    // The outline in world coordinates, as the physics world holds it.
    std::vector<Vec2> WorldPoints() const;
    // From a world point to the nearest border, with the border's normal.
    BorderDistance DistanceToBorder(Vec2 worldPoint) const;
    bool ContainsPoint(Vec2 worldPoint) const;

protected:
    ColliderId Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                     const ColliderDef& def) override;

private:
    std::vector<Vec2> m_Points;
};

} // namespace zv
