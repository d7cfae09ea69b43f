/*
 * Puts a circle into the physics world, on a body or as a query trigger; a circle cannot stretch,
 * so the larger scale axis sets its radius: 0.5 at scale {2, 3} gives 1.5.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/physics/Physics2D.h"

namespace zv {

ColliderId CircleCollider2D::Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                                   const ColliderDef& def) {
    return world.AddCircle(body, m_Radius * std::max(scale.x, scale.y), offset, def);
}

ColliderId CircleCollider2D::BuildQuery(PhysicsWorld& world, Vec2 position, float, Vec2 scale,
                                        const ColliderDef& def) {
    return world.AddQueryCircle(position, m_Radius * std::max(scale.x, scale.y), def);
}

void CircleCollider2D::SetRadius(float radius) {
    m_Radius = radius;
    // With no live collider, only the stored radius changes.
    if (ColliderId id = LiveId())
        Physics2D::World().SetCircleRadius(id, radius * std::max(BuiltScale().x, BuiltScale().y));
}

} // namespace zv
