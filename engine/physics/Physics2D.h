#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace zv {

class Collider2D;
class Rigidbody2D;

// The scene's physics: one PhysicsWorld, kept in step with the objects' transforms.
// A fixed step pushes moved transforms into their bodies, steps the world, writes the
// positions of dynamic bodies back into their transforms, then delivers trigger events to
// the components (TriggerReceiver2D). Layers are the objects' layers (GameObject::Layer).
class Physics2D {
public:
    static PhysicsWorld& World();

    // The layer table, {"layers": [...], "matrix": {...}}; on a bad text logs and keeps the old one.
    static bool LoadLayers(std::string_view json);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);

    // One fixed step of dt seconds: Simulate, then DeliverEvents.
    static void Step(float dt);
    // The two halves of Step, for a caller that times them apart: the world's step with the
    // moved transforms pushed in and the dynamic bodies' positions pulled out; then the
    // trigger events of that step.
    static void Simulate(float dt);
    static void DeliverEvents();
    // Asks the main loop to run Step in every fixed step (once, however often called);
    // physics knows nothing of the loop, the loop asks Installed.
    static void Install();
    static void Uninstall();
    static bool Installed();
    // A new, empty world with the same layers, out of the main loop (tests, shutdown).
    // Destroy the objects first: components made before keep handles that name nothing.
    static void Reset();

    // The component behind a collider of the world, or null.
    static Collider2D* ColliderOf(ColliderId id);
    // Colliders switched on and overlapping the shape, as components, ordered by creation.
    static std::size_t OverlapPoint(Vec2 point, std::vector<Collider2D*>& out,
                                    const QueryFilter& filter = {});
    static std::size_t OverlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& out,
                                     const QueryFilter& filter = {});
    static std::size_t OverlapBox(Vec2 centre, Vec2 size, float rotationDegrees,
                                  std::vector<Collider2D*>& out, const QueryFilter& filter = {});

    // Identifies the current world; handles made in an earlier one are stale.
    static std::uint32_t WorldGeneration();

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    static void Add(Rigidbody2D* body);
    static void Remove(Rigidbody2D* body);
    static void Add(Collider2D* collider);
    static void Remove(Collider2D* collider);
};

} // namespace zv
