#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace zv {

class Rigidbody2D;

// A shape of its object in the physics world, solid or a trigger, on the object's layer.
// It rides on the Rigidbody2D of its object or of the nearest parent that has one, placed
// where it sits relative to that body when switched on; without one it gets a kinematic
// body of its own that follows the transform (remember that two bodies neither of which
// is dynamic never meet). Sizes are scaled by the transform's scale when built.
// Switching it off reports exits for its overlaps; switching it on reports enters for the
// overlaps that exist at the next step. Trigger events go to the TriggerReceiver2D
// components of its object (and of its body's object when that is another one).
class Collider2D : public Component {
public:
    bool IsTrigger() const { return m_Trigger; }
    void SetIsTrigger(bool trigger);
    Vec2 Offset() const { return m_Offset; }
    void SetOffset(Vec2 offset);
    // The cheap path for many short-lived hit boxes (projectiles): a query trigger with no
    // body that follows the transform. Circles and boxes only. Changing it builds the
    // collider anew, so its overlaps are reported again.
    // `afterBodies`: the query trigger stands in for a trigger on a body and reports in the
    // bodies' turn of the step, after the other query triggers.
    bool UsesQuery() const { return m_UseQuery; }
    void SetUseQuery(bool query, bool afterBodies = false);
    // A circle or box on a body that only query triggers meet (ColliderDef::QueriesOnly).
    bool QueriesOnly() const { return m_QueriesOnly; }
    void SetQueriesOnly(bool queriesOnly);

    Rigidbody2D* AttachedRigidbody() const;
    ColliderId Id() const;
    // World-space bounds of the shape (empty while it has none).
    Rect Bounds() const;

protected:
    Collider2D() = default;
    // Builds the shape on a body (offset and sizes already in the body's frame and scale).
    virtual ColliderId Build(PhysicsWorld& world, BodyId body, Vec2 offset, Vec2 scale,
                             const ColliderDef& def) = 0;
    // Builds a query trigger; none by default.
    virtual ColliderId BuildQuery(PhysicsWorld& world, Vec2 position, float rotation, Vec2 scale,
                                  const ColliderDef& def);
    // The live collider, or a null id (for subclasses resizing their shape).
    ColliderId LiveId() const;
    Vec2 BuiltScale() const { return m_Scale; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    void Create();
    void Release();
    void Dispatch(const TriggerEvent& e);
    void PreStep(); // follows the transform and the object's layer

    bool m_Trigger = false;
    bool m_UseQuery = false;
    bool m_Query = false; // the live collider is a query trigger
    bool m_QueryAfterBodies = false;
    bool m_QueriesOnly = false;
    Vec2 m_Offset;
    Vec2 m_Scale{1, 1};
    ColliderId m_Id;
    BodyId m_OwnBody; // the kinematic body of a collider without a Rigidbody2D
    Ref<Rigidbody2D> m_Rigidbody;
    std::uint32_t m_World = 0;
    int m_Layer = 0;
    Vec2 m_LastPosition;
    float m_LastRotation = 0;
    int m_Index = -1;
};

} // namespace zv
