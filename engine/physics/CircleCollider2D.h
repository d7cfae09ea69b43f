/*
 * A circle-shaped collider: the base class decides when and on which body it is built, and this
 * class supplies the shape.
 */
#pragma once
#include "engine/physics/Collider2D.h"

namespace zv {

class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float radius = 0.5f) : m_Radius(radius) {}
    float Radius() const { return m_Radius; }
    // Takes effect at once and keeps what stays inside.
    void SetRadius(float radius);

protected:
    ColliderId Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                     const ColliderDef& def) override;
    ColliderId BuildQuery(PhysicsWorld& world, Vec2 position, float rotation, Vec2 scale,
                          const ColliderDef& def) override;

private:
    // Unscaled; the scale is applied where the shape is built or resized.
    float m_Radius;
};

} // namespace zv
