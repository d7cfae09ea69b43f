/*
 * Puts a box into the physics world, on a body or as a query trigger, with its size multiplied by
 * the scale: {1, 2} at scale {3, 0.5} gives {3, 1}.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/Physics2D.h"

namespace zv {

ColliderId BoxCollider2D::Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                                const ColliderDef& def) {
    return world.AddBox(body, {m_Size.x * scale.x, m_Size.y * scale.y}, offset, def);
}

ColliderId BoxCollider2D::BuildQuery(PhysicsWorld& world, Vec2 position, float rotation, Vec2 scale,
                                     const ColliderDef& def) {
    return world.AddQueryBox(position, {m_Size.x * scale.x, m_Size.y * scale.y}, rotation, def);
}

void BoxCollider2D::SetSize(Vec2 size) {
    m_Size = size;
    ColliderId id = LiveId();
    // Without a live collider the new size just waits for the next build.
    if (!id) return;
    PhysicsWorld& w = Physics2D::World();
    w.SetBoxSize(id, {size.x * BuiltScale().x, size.y * BuiltScale().y}, w.Offset(id));
}

} // namespace zv
