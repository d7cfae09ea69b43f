/*
 * Keeps a physics body and the object's transform in step in both directions. The last shared
 * position and rotation are remembered, and each direction copies a value only when it differs
 * from them, so movement written back by the simulation is not mistaken for a teleport. World
 * access after creation goes through Body(): once the world has been reset it gives an empty id,
 * setters only keep their local values, and OnEnable creates a new body.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"

namespace zv {

BodyId Rigidbody2D::Body() const {
    // An id from an earlier world means nothing in the current one, so the generation is compared
    // before the world is asked about it.
    if (m_World != Physics2D::WorldGeneration() || !Physics2D::World().IsAlive(m_Body)) return {};
    return m_Body;
}

void Rigidbody2D::Awake() {
    const Transform& t = GetTransform();
    m_LastPosition = t.Position().XY();
    m_LastRotation = t.RotationZ();
    m_World = Physics2D::WorldGeneration();
    // The body starts disabled and OnEnable switches it on. UserData holds this component's raw
    // address, so the body has to be destroyed with the component, as OnDestroy does.
    m_Body = Physics2D::World().CreateBody({.Type = m_Type,
                                            .Position = m_LastPosition,
                                            .Rotation = m_LastRotation,
                                            .FixedRotation = m_FixedRotation,
                                            .Enabled = false,
                                            .UserData = reinterpret_cast<std::uintptr_t>(this)});
}

void Rigidbody2D::OnEnable() {
    if (!Body()) Awake(); // the world was reset since
    Physics2D::World().SetBodyEnabled(m_Body, true);
    Physics2D::Add(this);
}

void Rigidbody2D::OnDisable() {
    Physics2D::Remove(this);
    if (BodyId b = Body()) Physics2D::World().SetBodyEnabled(b, false);
}

void Rigidbody2D::OnDestroy() {
    Physics2D::Remove(this);
    if (BodyId b = Body()) Physics2D::World().DestroyBody(b);
    m_Body = {};
}

void Rigidbody2D::SetType(BodyType type) {
    // Stored even without a body, so that a later Awake creates the body with this type.
    m_Type = type;
    if (BodyId b = Body()) Physics2D::World().SetBodyType(b, type);
}

Vec2 Rigidbody2D::Velocity() const {
    BodyId b = Body();
    return b ? Physics2D::World().Velocity(b) : Vec2{};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (BodyId b = Body()) Physics2D::World().SetVelocity(b, velocity);
}

void Rigidbody2D::SetPosition(Vec2 position) {
    Transform& t = GetTransform();
    t.SetPosition({position, t.Position().z});
    // Recorded as already shared, so PushTransform does not send the position again when the
    // transform reads back the same value.
    m_LastPosition = position;
    if (BodyId b = Body()) Physics2D::World().SetPosition(b, position);
}

Vec2 Rigidbody2D::Position() const {
    BodyId b = Body();
    return b ? Physics2D::World().Position(b) : GetTransform().Position().XY();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    m_FixedRotation = fixed;
    if (BodyId b = Body()) Physics2D::World().SetFixedRotation(b, fixed);
}

void Rigidbody2D::PushTransform() {
    BodyId b = Body();
    if (!b) return;
    PhysicsWorld& w = Physics2D::World();
    const Transform& t = GetTransform();
    const Vec2 p = t.Position().XY();
    // The comparison is with the last shared value, not with the body: an untouched transform must
    // not pull a body that has moved back to its old place.
    if (p != m_LastPosition) {
        w.SetPosition(b, p);
        m_LastPosition = p;
    }
    const float r = t.RotationZ();
    if (r != m_LastRotation) {
        w.SetRotation(b, r);
        m_LastRotation = r;
    }
}

void Rigidbody2D::PullTransform() {
    // Other body types follow the transform, so nothing is written back for them.
    if (m_Type != BodyType::Dynamic) return;
    BodyId b = Body();
    if (!b) return;
    Transform& t = GetTransform();
    const Vec2 p = Physics2D::World().Position(b);
    if (p != m_LastPosition) {
        t.SetPosition({p, t.Position().z});
        // What the transform reads back, so rounding through the parents is no teleport.
        m_LastPosition = t.Position().XY();
    }
    if (!m_FixedRotation) {
        const float r = Physics2D::World().Rotation(b);
        if (r != m_LastRotation) {
            // The rotation is set locally, so only the world difference is added. With a parent at
            // 30 and a local angle of 10, a body at 50 adds 50 - 40 = 10 and the local angle
            // becomes 20.
            t.SetLocalRotationZ(t.LocalRotationZ() + (r - t.RotationZ()));
            m_LastRotation = r;
        }
    }
}

} // namespace zv
