/*
 * Ties a collider component to a shape in the physics world for as long as the component lives.
 * Enabling builds the shape, or switches a live one back on; disabling only switches it off, and
 * destroying releases it. Before a step, PreStep copies a changed layer or transform into the
 * world, and trigger events come back through Dispatch to the receivers on the objects involved.
 * Handles count only together with the world generation they were made in, which LiveId, Release
 * and PreStep check.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerReceiver2D.h"

namespace zv {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Multiplies the local scales up through the parents, taking no account of rotations between them.
// Signs are dropped, so a mirrored object gets no negative sizes: a parent of {-2, 1} and a child
// of {3, 0.5} give {6, 0.5}.
Vec2 WorldScale(const Transform& t) {
    Vec2 s{1, 1};
    for (const Transform* p = &t; p; p = p->Parent()) {
        s.x *= p->LocalScale().x;
        s.y *= p->LocalScale().y;
    }
    return {std::fabs(s.x), std::fabs(s.y)};
}

Vec2 Scaled(Vec2 v, Vec2 s) {
    return {v.x * s.x, v.y * s.y};
}

// Receivers of one dispatch, kept alive-checked while handlers run. Dispatches do not
// nest today, but a base index keeps a nested one from trampling an outer one.
struct Receiver {
    Ref<Component> Owner;
    TriggerReceiver2D* Target;
};
std::vector<Receiver>& ReceiverScratch() {
    static std::vector<Receiver> v;
    return v;
}

void Collect(const GameObject& obj, std::vector<Receiver>& out) {
    for (std::size_t i = 0; i < obj.ComponentCount(); ++i) {
        Component* c = obj.ComponentAt(i);
        if (c->IsDestroyed()) continue;
        if (auto* r = dynamic_cast<TriggerReceiver2D*>(c)) out.push_back({Ref<Component>(c), r});
    }
}

} // namespace

ColliderId Collider2D::BuildQuery(PhysicsWorld&, Vec2, float, Vec2, const ColliderDef&) {
    return {};
}

ColliderId Collider2D::LiveId() const {
    // The generation comes first: an id from a replaced world could be taken for one in the
    // current world.
    if (m_World != Physics2D::WorldGeneration() || !Physics2D::World().IsAlive(m_Id)) return {};
    return m_Id;
}

ColliderId Collider2D::Id() const {
    return LiveId();
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return LiveId() ? m_Rigidbody.Get() : nullptr;
}

Rect Collider2D::Bounds() const {
    ColliderId id = LiveId();
    return id ? Physics2D::World().Bounds(id) : Rect{};
}

void Collider2D::Create() {
    PhysicsWorld& w = Physics2D::World();
    const Transform& t = GetTransform();
    m_World = Physics2D::WorldGeneration();
    m_Scale = WorldScale(t);
    m_Layer = Owner().Layer();
    m_LastPosition = t.Position().XY();
    m_LastRotation = t.RotationZ();
    m_Rigidbody = nullptr;
    m_Id = {};
    m_Query = false;
    // A query trigger is a trigger whatever m_Trigger says. UserData carries this pointer, which
    // Physics2D::ColliderOf casts back.
    const ColliderDef def{.IsTrigger = m_Trigger || m_UseQuery,
                          .Layer = m_Layer,
                          .Enabled = true,
                          .UserData = reinterpret_cast<std::uintptr_t>(this),
                          .AfterBodies = m_QueryAfterBodies,
                          .QueriesOnly = m_QueriesOnly};
    const Vec2 offset = Scaled(m_Offset, m_Scale);
    if (m_UseQuery) {
        m_Id = BuildQuery(w, m_LastPosition + Rotate(offset, m_LastRotation), m_LastRotation, m_Scale, def);
        m_Query = static_cast<bool>(m_Id);
        if (!m_Id)
            Log::WarningF("Physics: \"{}\": only circles and boxes can be query triggers", Owner().Name());
    }
    // Also reached when BuildQuery gave no id, so such a collider falls back to a shape on a body.
    if (!m_Id) {
        Rigidbody2D* rb = Owner().GetComponentInParent<Rigidbody2D>();
        // A Rigidbody2D without a body counts as none.
        BodyId body = rb ? rb->Body() : BodyId{};
        Vec2 local = offset;
        if (body) {
            m_Rigidbody = rb;
            // Where this collider sits in the body's frame, fixed from now on.
            const Transform& bt = rb->GetTransform();
            // With the body at (10, 0) turned 90 degrees and this object at (10, 2), the first
            // term is (2, 0).
            local = Rotate(m_LastPosition - bt.Position().XY(), -bt.RotationZ()) +
                    Rotate(offset, m_LastRotation - bt.RotationZ());
        } else {
            m_OwnBody = w.CreateBody({.Type = BodyType::Kinematic,
                                      .Position = m_LastPosition,
                                      .Rotation = m_LastRotation,
                                      .FixedRotation = true,
                                      .Enabled = true,
                                      .UserData = 0});
            body = m_OwnBody;
        }
        m_Id = Build(w, body, local, m_Scale, def);
    }
    // The handler holds a raw this, so the shape must not outlive the component; OnDestroy
    // releases it.
    if (m_Id) w.SetTriggerHandler(m_Id, [this](const TriggerEvent& e) { Dispatch(e); });
}

void Collider2D::Release() {
    // Ids of a replaced world are only forgotten, since their colliders and bodies went with it.
    if (m_World == Physics2D::WorldGeneration()) {
        PhysicsWorld& w = Physics2D::World();
        w.DestroyCollider(m_Id);
        w.DestroyBody(m_OwnBody);
    }
    m_Id = {};
    m_OwnBody = {};
}

void Collider2D::SetUseQuery(bool query, bool afterBodies) {
    if (m_UseQuery == query && m_QueryAfterBodies == afterBodies) return;
    m_UseQuery = query;
    m_QueryAfterBodies = afterBodies;
    if (!LiveId()) return;
    Release();
    // A disabled collider stays released; the next OnEnable finds no live id and builds it with
    // the new flags.
    if (IsActiveAndEnabled()) Create();
}

void Collider2D::SetQueriesOnly(bool queriesOnly) {
    m_QueriesOnly = queriesOnly;
    if (ColliderId id = LiveId(); id && !m_Query) Physics2D::World().SetQueriesOnly(id, queriesOnly);
}

void Collider2D::OnEnable() {
    if (ColliderId id = LiveId())
        Physics2D::World().SetColliderEnabled(id, true);
    else
        Create();
    Physics2D::Add(this);
}

void Collider2D::OnDisable() {
    Physics2D::Remove(this);
    if (ColliderId id = LiveId()) Physics2D::World().SetColliderEnabled(id, false);
}

void Collider2D::OnDestroy() {
    Physics2D::Remove(this);
    Release();
}

void Collider2D::SetIsTrigger(bool trigger) {
    m_Trigger = trigger;
    // A collider asked to be a query trigger stays a trigger; the stored flag counts once it is
    // rebuilt as an ordinary shape.
    if (ColliderId id = LiveId(); id && !m_UseQuery) Physics2D::World().SetTrigger(id, trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    const Vec2 delta = Scaled(offset - m_Offset, m_Scale);
    m_Offset = offset;
    ColliderId id = LiveId();
    if (!id) return;
    PhysicsWorld& w = Physics2D::World();
    // PreStep skips an unmoved object, so a last position far from any real one makes it place the
    // trigger again.
    if (w.IsQueryTrigger(id)) {
        m_LastPosition = {1e30f, 1e30f}; // placed again at the next step
        return;
    }
    // Only the change is added, since the world's offset also holds the object's place in its
    // body.
    w.SetOffset(id, w.Offset(id) + delta);
}

void Collider2D::PreStep() {
    // Every collider every step: the world's calls below ignore an id that died with its
    // body, so the handle is not looked up first.
    if (!m_Id || m_World != Physics2D::WorldGeneration()) return;
    const ColliderId id = m_Id;
    PhysicsWorld& w = Physics2D::World();
    if (int layer = Owner().Layer(); layer != m_Layer) {
        w.SetLayer(id, layer);
        m_Layer = layer;
    }
    const bool query = m_Query;
    if (!query && !m_OwnBody) return; // rides on a Rigidbody2D
    const Transform& t = GetTransform();
    const Vec2 p = t.Position().XY();
    const float r = t.RotationZ();
    if (p == m_LastPosition && r == m_LastRotation) return;
    m_LastPosition = p;
    m_LastRotation = r;
    if (query) {
        const Vec2 offset = Scaled(m_Offset, m_Scale);
        w.SetQueryTransform(id, offset == Vec2{} ? p : p + Rotate(offset, r), r);
    } else {
        w.SetPosition(m_OwnBody, p);
        w.SetRotation(m_OwnBody, r);
    }
}

void Collider2D::Dispatch(const TriggerEvent& e) {
    auto& scratch = ReceiverScratch();
    // A nested dispatch may grow the vector and move its entries, so they are reached by index,
    // from base on.
    const std::size_t base = scratch.size();
    Collect(Owner(), scratch);
    // The body's object is collected only when it differs, or its receivers would be told twice.
    if (Rigidbody2D* rb = m_Rigidbody.Get(); rb && &rb->Owner() != &Owner()) Collect(rb->Owner(), scratch);
    const Ref<Collider2D> self(this);
    const Ref<Collider2D> other(Physics2D::ColliderOf(e.Other));
    const bool enter = e.Phase == TriggerPhase::Enter;
    // Receivers may destroy anything, this collider included: only the refs are trusted.
    for (std::size_t i = base; i < scratch.size(); ++i) {
        if (!scratch[i].Owner) continue;
        // An enter ends once the other collider is gone, while an exit still goes out, perhaps
        // with a null other.
        if (enter && !other) break;
        if (enter)
            scratch[i].Target->OnTriggerEnter2D(self.Get(), other.Get());
        else
            scratch[i].Target->OnTriggerExit2D(self.Get(), other.Get());
    }
    scratch.resize(base);
}

} // namespace zv
