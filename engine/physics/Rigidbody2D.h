#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace zv {

// A physics body for its object. Dynamic bodies are driven by velocity and their positions
// are written back into the transform after each step; kinematic and static bodies follow
// the transform. Moving the transform of a dynamic body teleports it. Switching the
// component or its object off takes the body out of the world (exits are reported).
// Add it before the object's colliders so they ride on it.
class Rigidbody2D : public Component {
public:
    explicit Rigidbody2D(BodyType type = BodyType::Dynamic) : m_Type(type) {}

    BodyType Type() const { return m_Type; }
    void SetType(BodyType type);
    // World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // A teleport of body and transform together.
    void SetPosition(Vec2 position);
    Vec2 Position() const;
    bool FixedRotation() const { return m_FixedRotation; }
    void SetFixedRotation(bool fixed);

    BodyId Body() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    void PushTransform();
    void PullTransform();

    BodyType m_Type;
    bool m_FixedRotation = true;
    BodyId m_Body;
    std::uint32_t m_World = 0;
    Vec2 m_LastPosition;
    float m_LastRotation = 0;
    int m_Index = -1; // slot in the physics registry
};

} // namespace zv
