/*
 * A box-shaped collider: the base class decides when and on which body it is built, and this class
 * supplies the shape.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace zv {

class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : m_Size(size) {}
    Vec2 Size() const { return m_Size; }
    // Takes effect at once and keeps what stays inside.
    void SetSize(Vec2 size);

protected:
    ColliderId Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                     const ColliderDef& def) override;
    ColliderId BuildQuery(PhysicsWorld& world, Vec2 position, float rotation, Vec2 scale,
                          const ColliderDef& def) override;

private:
    // Unscaled; the scale is applied where the shape is built or resized.
    Vec2 m_Size;
};

} // namespace zv
