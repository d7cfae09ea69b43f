// One fixed physics step of an arena: monsters (a dynamic body with a solid circle and a hurt
// trigger) wandering about their homes, and projectiles moved by teleport every step, either
// as kinematic trigger bodies or as query triggers. Reports ms per step and the contacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"

using namespace zv;

namespace {

// At 600 units per second a shot moves 600 * 0.02 = 12 units a step, which is its own diameter.
constexpr float DT = 0.02f;
// The arena is centred on the origin: x runs from -1200 to 1200 and y from -900 to 900.
constexpr float W = 2400, H = 1800; // arena, world units
constexpr float SHOT_SPEED = 600;

// The values travel as the benchmark's third argument and are cast back to Mode, so they also
// appear as "query" 0 or 1 in the results.
enum Mode { TriggerBodies = 0, QueryTriggers = 1 };

// Owns a world and drives it step by step. The trigger handlers capture this, so an instance has
// to stay at its address once it is built.
struct ArenaBench {
    PhysicsWorld World;
    struct Monster {
        BodyId Body;
        float Phase;
    };
    // Pos is advanced here and pushed into the world each step. Body is set just in the
    // trigger-body mode; a query shot has a collider alone.
    struct Shot {
        BodyId Body;
        ColliderId Collider;
        Vec2 Pos, Vel;
    };
    std::vector<Monster> Monsters;
    std::vector<Shot> Shots;
    Mode How;
    float Time = 0;
    long Events = 0;

    // The fixed seed and the same order of draws in both modes give equal counts the same starting
    // positions, phases and directions, so the modes can be compared. A new draw inside one branch
    // would break that.
    ArenaBench(int monsters, int shots, Mode how) : How(how) {
        Random rng(1234);
        PhysicsLayers layers;
        // The colliders' layer numbers are positions in this list: 1 Monster, 2 Hurt, 3 Shot. The
        // matrix pairs monsters with each other and hurt circles with shots, so shots pass through
        // the solid circles.
        layers.LoadJson(R"({"layers": ["Default", "Monster", "Hurt", "Shot"],
                            "matrix": {"Monster": ["Monster"], "Hurt": ["Shot"]}})");
        World.SetLayers(layers);
        for (int i = 0; i < monsters; ++i) {
            BodyId b = World.CreateBody({.Type = BodyType::Dynamic,
                                         .Position = {rng.Range(-W / 2, W / 2), rng.Range(-H / 2, H / 2)}});
            World.AddCircle(b, 16, {}, {.Layer = 1});
            // The hurt circle is wider than the solid one: a shot of radius 6 overlaps it from a
            // centre distance of 26, while two monsters touch at 32.
            ColliderId hurt = World.AddCircle(b, 20, {}, {.IsTrigger = true, .Layer = 2});
            World.SetTriggerHandler(hurt, [this](const TriggerEvent&) { ++Events; });
            Monsters.push_back({b, rng.Range(0.0f, 6.28f)});
        }
        for (int i = 0; i < shots; ++i) {
            Shot s;
            s.Pos = {rng.Range(-W / 2, W / 2), rng.Range(-H / 2, H / 2)};
            const float a = rng.Range(0.0f, 6.28f);
            s.Vel = Vec2{std::cos(a), std::sin(a)} * SHOT_SPEED;
            const ColliderDef def{.IsTrigger = true, .Layer = 3};
            if (how == QueryTriggers) {
                s.Collider = World.AddQueryCircle(s.Pos, 6, def);
            } else {
                s.Body = World.CreateBody({.Type = BodyType::Kinematic, .Position = s.Pos});
                s.Collider = World.AddCircle(s.Body, 6, {}, def);
            }
            // The hurt circles and the shots both carry a handler on the same counter, so Events
            // counts handler calls, not distinct hits.
            World.SetTriggerHandler(s.Collider, [this](const TriggerEvent&) { ++Events; });
            Shots.push_back(s);
        }
    }

    void Step() {
        Time += DT;
        // A velocity that swings around zero keeps a monster near its home: without contacts it
        // sways about 80 units to each side in x and 80 / 0.7, about 114, in y. The phase keeps
        // the crowd from moving in unison.
        for (const Monster& m : Monsters)
            World.SetVelocity(m.Body,
                              Vec2{std::cos(Time + m.Phase), std::sin(Time * 0.7f + m.Phase)} * 80.0f);
        for (Shot& s : Shots) {
            s.Pos += s.Vel * DT;
            // A shot that leaves comes back at the opposite edge, for example from x = 1205 to
            // -1195, so the number in the arena stays constant. One correction is enough because a
            // step covers at most 12 units.
            if (s.Pos.x < -W / 2) s.Pos.x += W;
            if (s.Pos.x > W / 2) s.Pos.x -= W;
            if (s.Pos.y < -H / 2) s.Pos.y += H;
            if (s.Pos.y > H / 2) s.Pos.y -= H;
            if (How == QueryTriggers)
                World.SetQueryTransform(s.Collider, s.Pos);
            else
                World.SetPosition(s.Body, s.Pos);
        }
        // Runs after all velocities and positions are set, so the step works on this frame's
        // placement.
        World.Step(DT);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Log::SetConsole(false);
    ArenaBench arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                     static_cast<Mode>(state.range(2)));
    // 25 steps are half a simulated second, in which monsters placed on top of each other can be
    // pushed apart before timing starts.
    for (int i = 0; i < 25; ++i)
        arena.Step(); // let the crowd settle
    // Drops the events of the settling steps, as the average below divides by the timed iterations
    // alone.
    arena.Events = 0;
    for (auto _ : state)
        arena.Step();
    const PhysicsStats s = arena.World.Stats();
    state.counters["touching"] = s.TouchingContacts;
    state.counters["queryOverlaps"] = s.QueryOverlaps;
    state.counters["pairs"] = s.Contacts;
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(arena.Events) / static_cast<double>(state.iterations()));
    state.SetLabel(state.range(2) == QueryTriggers ? "query triggers" : "trigger bodies");
}

// Builds 15 of the 18 combinations of mode, monsters and shots. The order of the values must match
// both the state.range indices and the ArgNames.
void Args(benchmark::internal::Benchmark* b) {
    for (int mode : {TriggerBodies, QueryTriggers})
        for (int monsters : {100, 500, 1000})
            for (int shots : {0, 1000, 2000}) {
                if (mode == QueryTriggers && shots == 0) continue; // same as trigger bodies
                b->Args({monsters, shots, mode});
            }
}

BENCHMARK(BM_PhysicsStep)
    ->Apply(Args)
    ->ArgNames({"monsters", "shots", "query"})
    ->Unit(benchmark::kMillisecond);

} // namespace

// The same arena made of game objects: Rigidbody2D monsters with a solid circle and a hurt
// trigger, projectiles as query-trigger CircleCollider2D moved through their transforms.
// Adds the transform sync and the delivery to components on top of the world's step.
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerReceiver2D.h"

namespace {

// Sits on the hurt object so that an enter event has a component to reach, which puts the delivery
// into the measured time.
class HitCounter : public Component, public TriggerReceiver2D {
public:
    long Hits = 0;
    void OnTriggerEnter2D(Collider2D*, Collider2D*) override { ++Hits; }
};

// Uses the seed, draw order, sizes and motion of ArenaBench, so its rows can be set against the
// query rows with the same counts; the difference is the cost of the object layer. The world is
// shared engine state here, hence the reset at both ends.
void BM_PhysicsStepWithObjects(benchmark::State& state) {
    Log::SetConsole(false);
    ResetEngine();
    Physics2D::LoadLayers(R"({"layers": ["Default", "Monster", "Hurt", "Shot"],
                              "matrix": {"Monster": ["Monster"], "Hurt": ["Shot"]}})");
    Random rng(1234);
    struct Monster {
        Rigidbody2D* Body;
        float Phase;
    };
    struct Shot {
        Transform* T;
        Vec2 Pos, Vel;
    };
    std::vector<Monster> monsters;
    std::vector<Shot> shots;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* m = GameObject::Create("monster");
        m->GetTransform().SetPosition({rng.Range(-W / 2, W / 2), rng.Range(-H / 2, H / 2), 0});
        m->SetLayer(1);
        auto* rb = m->AddComponent<Rigidbody2D>();
        m->AddComponent<CircleCollider2D>(16.0f);
        // A layer is set per object, so the hurt circle needs a child of its own to be on layer 2
        // while the monster stays on layer 1.
        GameObject* hurt = GameObject::Create("hurt");
        hurt->SetLayer(2);
        hurt->GetTransform().SetParent(&m->GetTransform(), false);
        hurt->AddComponent<CircleCollider2D>(20.0f)->SetIsTrigger(true);
        hurt->AddComponent<HitCounter>();
        monsters.push_back({rb, rng.Range(0.0f, 6.28f)});
    }
    for (int i = 0; i < state.range(1); ++i) {
        GameObject* s = GameObject::Create("shot");
        s->SetLayer(3);
        // The velocity starts at zero and is filled in once the angle is drawn, which keeps the
        // draws in the order x, y, angle.
        Shot shot{&s->GetTransform(), {rng.Range(-W / 2, W / 2), rng.Range(-H / 2, H / 2)}, {}};
        const float a = rng.Range(0.0f, 6.28f);
        shot.Vel = Vec2{std::cos(a), std::sin(a)} * SHOT_SPEED;
        shot.T->SetPosition({shot.Pos, 0});
        auto* c = s->AddComponent<CircleCollider2D>(6.0f);
        c->SetIsTrigger(true);
        // Makes the shot a query trigger; it has no Rigidbody2D and is moved through its
        // transform.
        c->SetUseQuery(true);
        shots.push_back(shot);
    }
    float time = 0;
    auto step = [&] {
        time += DT;
        for (const Monster& m : monsters)
            m.Body->SetVelocity(Vec2{std::cos(time + m.Phase), std::sin(time * 0.7f + m.Phase)} * 80.0f);
        for (Shot& s : shots) {
            s.Pos += s.Vel * DT;
            if (s.Pos.x < -W / 2) s.Pos.x += W;
            if (s.Pos.x > W / 2) s.Pos.x -= W;
            if (s.Pos.y < -H / 2) s.Pos.y += H;
            if (s.Pos.y > H / 2) s.Pos.y -= H;
            s.T->SetPosition({s.Pos, 0});
        }
        Physics2D::Step(DT);
    };
    for (int i = 0; i < 25; ++i)
        step();
    for (auto _ : state)
        step();
    // Has to be read before the reset below, which clears the engine's state.
    const PhysicsStats st = Physics2D::World().Stats();
    state.counters["touching"] = st.TouchingContacts;
    state.counters["queryOverlaps"] = st.QueryOverlaps;
    ResetEngine();
}

BENCHMARK(BM_PhysicsStepWithObjects)
    ->Args({500, 2000})
    ->Args({1000, 2000})
    ->ArgNames({"monsters", "shots"})
    ->Unit(benchmark::kMillisecond);

} // namespace
