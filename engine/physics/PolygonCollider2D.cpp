/*
 * Hands a local outline to the physics world, scaled per axis, and answers point queries from the
 * outline that world holds while the collider is live. Without a live collider the queries use the
 * stored points and the object's transform instead. The stored points stay unscaled, so Build and
 * SetPoints each derive a scaled copy from them.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace zv {

ColliderId PolygonCollider2D::Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                                    const ColliderDef& def) {
    std::vector<Vec2> pts;
    pts.reserve(m_Points.size());
    for (Vec2 p : m_Points)
        pts.push_back({p.x * scale.x, p.y * scale.y});
    return world.AddPolygon(body, pts, offset, def);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    m_Points = std::move(points);
    // Without a live collider the new points are only stored, and the next Build reads them.
    ColliderId id = LiveId();
    if (!id) return;
    std::vector<Vec2> pts;
    pts.reserve(m_Points.size());
    for (Vec2 p : m_Points)
        pts.push_back({p.x * BuiltScale().x, p.y * BuiltScale().y});
    Physics2D::World().SetPolygonPoints(id, pts);
}

std::vector<Vec2> PolygonCollider2D::WorldPoints() const {
    std::vector<Vec2> out;
    if (ColliderId id = LiveId()) {
        Physics2D::World().Outline(id, out);
        return out;
    }
    // The offset is added before the transform is applied, so it goes through the transform
    // together with the point.
    const Transform& t = GetTransform();
    for (Vec2 p : m_Points)
        out.push_back(t.TransformPoint({p + Offset(), 0}).XY());
    return out;
}

BorderDistance PolygonCollider2D::DistanceToBorder(Vec2 worldPoint) const {
    return PolygonGeometry::DistanceToBorder(WorldPoints(), worldPoint);
}

bool PolygonCollider2D::ContainsPoint(Vec2 worldPoint) const {
    return PolygonGeometry::Contains(WorldPoints(), worldPoint);
}

} // namespace zv
