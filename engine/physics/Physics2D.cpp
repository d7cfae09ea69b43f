/*
 * Owns the one physics world and the lists of components that take part in its steps. Simulate
 * copies transforms in, steps the world and copies body positions out; DeliverEvents then runs the
 * trigger handlers after those loops, so handlers that change the lists do not disturb them. Reset
 * swaps the world for an empty one and raises the generation, which is how components tell that
 * their handles are stale.
 */
#include "engine/physics/Physics2D.h"

#include <memory>

#include "engine/core/EngineReset.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { Physics2D::Reset(); }};
} // namespace

namespace {

struct State {
    std::unique_ptr<PhysicsWorld> World = std::make_unique<PhysicsWorld>();
    std::uint32_t Generation = 1;
    std::vector<Rigidbody2D*> Bodies;
    std::vector<Collider2D*> Colliders;
    bool Installed = false;
    // Shared by the overlap queries, so its content lasts only until the next one.
    std::vector<ColliderId> Scratch;
};

State& S() {
    static State s;
    return s;
}

// Replaces the content of out. Ids with no component behind them are dropped, so the count can be
// lower than the number of ids.
std::size_t ToComponents(const std::vector<ColliderId>& ids, std::vector<Collider2D*>& out) {
    out.clear();
    for (ColliderId id : ids)
        if (Collider2D* c = Physics2D::ColliderOf(id)) out.push_back(c);
    return out.size();
}

} // namespace

PhysicsWorld& Physics2D::World() {
    return *S().World;
}
std::uint32_t Physics2D::WorldGeneration() {
    return S().Generation;
}

bool Physics2D::LoadLayers(std::string_view json) {
    PhysicsLayers layers;
    if (!layers.LoadJson(json)) return false;
    World().SetLayers(layers);
    return true;
}

int Physics2D::NameToLayer(std::string_view name) {
    return World().Layers().IndexOf(name);
}

void Physics2D::Step(float dt) {
    Simulate(dt);
    DeliverEvents();
}

void Physics2D::Simulate(float dt) {
    State& s = S();
    // Nothing called in these loops may add or remove a component, as that would invalidate their
    // iterators.
    for (Rigidbody2D* b : s.Bodies)
        b->PushTransform();
    for (Collider2D* c : s.Colliders)
        c->PreStep();
    s.World->Simulate(dt);
    for (Rigidbody2D* b : s.Bodies)
        b->PullTransform();
}

void Physics2D::DeliverEvents() {
    S().World->DeliverEvents();
}

void Physics2D::Install() {
    S().Installed = true;
}

void Physics2D::Uninstall() {
    S().Installed = false;
}

bool Physics2D::Installed() {
    return S().Installed;
}

void Physics2D::Reset() {
    Uninstall();
    State& s = S();
    // A copy, because the old world and its table are freed on the next line.
    PhysicsLayers layers = s.World->Layers();
    s.World = std::make_unique<PhysicsWorld>();
    s.World->SetLayers(layers);
    ++s.Generation;
    // Marks the components as unlisted, so a later Remove does not index into the emptied lists.
    for (Rigidbody2D* b : s.Bodies)
        b->m_Index = -1;
    for (Collider2D* c : s.Colliders)
        c->m_Index = -1;
    s.Bodies.clear();
    s.Colliders.clear();
}

Collider2D* Physics2D::ColliderOf(ColliderId id) {
    PhysicsWorld& w = World();
    if (!w.IsAlive(id)) return nullptr;
    return reinterpret_cast<Collider2D*>(w.ColliderUserData(id));
}

std::size_t Physics2D::OverlapPoint(Vec2 point, std::vector<Collider2D*>& out, const QueryFilter& filter) {
    World().OverlapPoint(point, S().Scratch, filter);
    return ToComponents(S().Scratch, out);
}

std::size_t Physics2D::OverlapCircle(Vec2 centre, float radius, std::vector<Collider2D*>& out,
                                     const QueryFilter& filter) {
    World().OverlapCircle(centre, radius, S().Scratch, filter);
    return ToComponents(S().Scratch, out);
}

std::size_t Physics2D::OverlapBox(Vec2 centre, Vec2 size, float rotationDegrees,
                                  std::vector<Collider2D*>& out, const QueryFilter& filter) {
    World().OverlapBox(centre, size, rotationDegrees, S().Scratch, filter);
    return ToComponents(S().Scratch, out);
}

// Swap-removal with stored indices: the order of the lists does not matter.
void Physics2D::Add(Rigidbody2D* body) {
    if (body->m_Index >= 0) return;
    body->m_Index = static_cast<int>(S().Bodies.size());
    S().Bodies.push_back(body);
}

void Physics2D::Remove(Rigidbody2D* body) {
    auto& list = S().Bodies;
    if (body->m_Index < 0) return;
    const auto i = static_cast<std::size_t>(body->m_Index);
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B] with C at index 0. The
    // removed body's index is cleared last, since that body may itself be the last entry and its
    // index is still read here.
    list[i] = list.back();
    list[i]->m_Index = body->m_Index;
    list.pop_back();
    body->m_Index = -1;
}

void Physics2D::Add(Collider2D* collider) {
    if (collider->m_Index >= 0) return;
    collider->m_Index = static_cast<int>(S().Colliders.size());
    S().Colliders.push_back(collider);
}

void Physics2D::Remove(Collider2D* collider) {
    auto& list = S().Colliders;
    if (collider->m_Index < 0) return;
    const auto i = static_cast<std::size_t>(collider->m_Index);
    list[i] = list.back();
    list[i]->m_Index = collider->m_Index;
    list.pop_back();
    collider->m_Index = -1;
}

} // namespace zv
