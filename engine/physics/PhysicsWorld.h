#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PolygonGeometry.h"

namespace zv {

// Handles stay comparable after their body or collider is gone, and never match a newer one.
struct BodyId {
    std::uint32_t Index = 0;
    std::uint32_t Serial = 0; // 0: no body
    explicit operator bool() const { return Serial != 0; }
    bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t Index = 0;
    std::uint32_t Serial = 0; // 0: no collider
    explicit operator bool() const { return Serial != 0; }
    bool operator==(const ColliderId&) const = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
    BodyType Type = BodyType::Dynamic;
    Vec2 Position;      // world units
    float Rotation = 0; // degrees
    bool FixedRotation = true;
    bool Enabled = true;
    std::uintptr_t UserData = 0;
};

struct ColliderDef {
    bool IsTrigger = false;
    int Layer = 0;
    bool Enabled = true;
    std::uintptr_t UserData = 0;
    float Density = 1;
    float Friction = 0;
    float Restitution = 0;
    // Query triggers only: the step's enters and exits are queued after the body colliders'
    // (where a trigger on a body would have them) instead of before them.
    bool AfterBodies = false;
    // Circles and boxes on a body only: only query triggers meet it. It rides its body but
    // stays out of Box2D, so it pairs with no other body collider, pushes nothing and is not
    // seen by the overlap queries and ray casts.
    bool QueriesOnly = false;
};

enum class TriggerPhase { Enter, Exit };

// What a collider's trigger handler receives: Self is the collider the handler belongs to.
// OtherUserData is the other collider's user data when the event was raised, so an exit
// from a destroyed collider still says whose it was.
struct TriggerEvent {
    TriggerPhase Phase = TriggerPhase::Enter;
    ColliderId Self;
    ColliderId Other;
    std::uintptr_t OtherUserData = 0;
};
using TriggerHandler = std::function<void(const TriggerEvent&)>;

struct QueryFilter {
    std::uint32_t LayerMask = 0xFFFFFFFFu; // one bit per layer index
    bool IncludeTriggers = true;
};

struct RaycastHit {
    ColliderId Collider;
    Vec2 Point;
    Vec2 Normal;
    float Distance = 0; // world units from the origin
};

struct PhysicsStats {
    int Bodies = 0;
    int Colliders = 0;
    int Contacts = 0;         // Box2D pairs whose bounds overlap
    int TouchingContacts = 0; // of those, the ones touching
    int QueryOverlaps = 0;    // query triggers x colliders overlapping
};

// A Box2D world with zero gravity, in world units (UNITS_PER_METRE units are one metre; the
// game never sees metres). Bodies carry colliders: circles, boxes and polygons, solid or
// triggers, each on a named layer.
//
// Trigger events: enters and exits are gathered during Step and delivered after it, in the
// order they arose, to the handlers of both colliders, so a handler may destroy, disable,
// spawn and move colliders. An exit follows every delivered enter. Switching a collider off
// (or destroying it, or its body) queues exits for its overlaps at once; they are delivered
// with the next delivery, never from inside the call that switched it off. Switching it on
// again yields enters, at the next step, for the overlaps that exist. An enter is delivered
// only while both colliders are alive and switched on.
//
// Box2D pairs two colliders only if they sit on different bodies and one body is dynamic:
// kinematic-kinematic and kinematic-static pairs never meet. Query triggers (below) have no
// body and meet colliders on bodies of every type.
//
// Query triggers are the cheap path for many short-lived hit boxes (projectiles): a circle
// or box with no body, placed by position, tested against the colliders once per step.
// They raise the same enter and exit events as a trigger collider, with the same layer
// filtering, but never meet each other and are not seen by the overlap queries. A step's
// query events come before its body events, in the order the triggers were made, except
// for those of triggers made with AfterBodies, which come after the body events. A body's
// collider that only query triggers need to meet (a hurt box that only shots reach) can be
// kept out of Box2D with QueriesOnly: the crowd's pair finding then never sees it.
class PhysicsWorld {
public:
    static constexpr float UNITS_PER_METRE = 50.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Layers. Replacing the table refilters every collider.
    void SetLayers(const PhysicsLayers& layers);
    const PhysicsLayers& Layers() const;

    // Simulate then DeliverEvents.
    void Step(float dt);
    // Tests the query triggers, advances Box2D by dt seconds and queues the step's events.
    void Simulate(float dt);
    // Delivers every queued event, including those raised by handlers while it runs.
    // Does nothing when called from inside a handler.
    void DeliverEvents();
    std::size_t PendingEvents() const;
    void SetIterations(int velocityIterations, int positionIterations);

    // Bodies.
    BodyId CreateBody(const BodyDef& def);
    // Destroys its colliders too (queueing their exits).
    void DestroyBody(BodyId body);
    bool IsAlive(BodyId body) const;
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;
    BodyType GetBodyType(BodyId body) const;
    void SetBodyType(BodyId body, BodyType type);
    void SetFixedRotation(BodyId body, bool fixed);
    Vec2 Position(BodyId body) const;
    // A teleport: no sweep, no travel cap; overlaps at the new place count from the next step.
    void SetPosition(BodyId body, Vec2 position);
    float Rotation(BodyId body) const; // degrees
    void SetRotation(BodyId body, float degrees);
    Vec2 Velocity(BodyId body) const; // world units per second
    void SetVelocity(BodyId body, Vec2 velocity);
    std::uintptr_t BodyUserData(BodyId body) const;
    void SetBodyUserData(BodyId body, std::uintptr_t data);

    // Colliders on bodies. Offsets are in the body's frame, sizes are full widths.
    ColliderId AddCircle(BodyId body, float radius, Vec2 offset, const ColliderDef& def = {});
    ColliderId AddBox(BodyId body, Vec2 size, Vec2 offset, const ColliderDef& def = {});
    // Any simple polygon: a concave one or one with many points becomes several convex
    // pieces that still act as one collider (one enter, one exit).
    ColliderId AddPolygon(BodyId body, std::span<const Vec2> points, Vec2 offset,
                          const ColliderDef& def = {});

    // Query triggers: no body, placed in world coordinates.
    ColliderId AddQueryCircle(Vec2 position, float radius, const ColliderDef& def = {});
    ColliderId AddQueryBox(Vec2 position, Vec2 size, float rotationDegrees, const ColliderDef& def = {});
    void SetQueryTransform(ColliderId query, Vec2 position, float rotationDegrees = 0);
    bool IsQueryTrigger(ColliderId collider) const;

    void DestroyCollider(ColliderId collider);
    bool IsAlive(ColliderId collider) const;
    // Resizing keeps the collider's overlaps: no exit and enter for what stays inside.
    void SetCircleRadius(ColliderId circle, float radius);
    void SetBoxSize(ColliderId box, Vec2 size, Vec2 offset);
    void SetOffset(ColliderId collider, Vec2 offset);
    Vec2 Offset(ColliderId collider) const;
    // Rebuilds the pieces. What stays inside stays entered; what the new outline leaves
    // out exits, and what it takes in enters, at the next step.
    void SetPolygonPoints(ColliderId polygon, std::span<const Vec2> points);
    void SetColliderEnabled(ColliderId collider, bool enabled);
    bool IsColliderEnabled(ColliderId collider) const;
    void SetTrigger(ColliderId collider, bool trigger);
    bool IsTrigger(ColliderId collider) const;
    // See ColliderDef::QueriesOnly. Switching it on ends the collider's pairs with body
    // colliders at once (exits are queued); its query triggers keep it.
    void SetQueriesOnly(ColliderId collider, bool queriesOnly);
    bool IsQueriesOnly(ColliderId collider) const;
    // Takes effect at once for queries; pairs that no longer meet end at the next step.
    void SetLayer(ColliderId collider, int layer);
    int Layer(ColliderId collider) const;
    std::uintptr_t ColliderUserData(ColliderId collider) const;
    void SetColliderUserData(ColliderId collider, std::uintptr_t data);
    BodyId ColliderBody(ColliderId collider) const;
    void SetTriggerHandler(ColliderId collider, TriggerHandler handler);
    float CircleRadius(ColliderId circle) const;
    Vec2 BoxSize(ColliderId box) const;
    // World-space bounds of the collider's shape.
    Rect Bounds(ColliderId collider) const;
    // World-space outline of a box or polygon collider (empty for a circle).
    void Outline(ColliderId collider, std::vector<Vec2>& out) const;

    // Queries against the body colliders that are switched on. Each clears `out`, fills it
    // with distinct colliders ordered by creation and returns the count.
    std::size_t OverlapPoint(Vec2 point, std::vector<ColliderId>& out, const QueryFilter& filter = {}) const;
    std::size_t OverlapCircle(Vec2 centre, float radius, std::vector<ColliderId>& out,
                              const QueryFilter& filter = {}) const;
    std::size_t OverlapBox(Vec2 centre, Vec2 size, float rotationDegrees, std::vector<ColliderId>& out,
                           const QueryFilter& filter = {}) const;
    // The nearest hit along the ray; false for none (or a zero direction or distance).
    bool Raycast(Vec2 origin, Vec2 direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {}) const;
    // Every collider the ray crosses, nearest first, one hit per collider.
    std::size_t RaycastAll(Vec2 origin, Vec2 direction, float maxDistance, std::vector<RaycastHit>& hits,
                           const QueryFilter& filter = {}) const;
    // Distance from a point to the border of a box or polygon collider, with the border's normal.
    BorderDistance DistanceToBorder(ColliderId collider, Vec2 point) const;

    PhysicsStats Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace zv
