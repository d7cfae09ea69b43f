/*
 * Checks that query triggers, which are added without a body, raise the same enters and exits as
 * trigger bodies, and that body colliders marked for queries only are met by query triggers alone.
 * One scenario is played in three set-ups that must give the same lines; the other tests cover
 * body types, rotation, crowds and changes made from inside a handler. Events go from the world to
 * the handlers that the log registers, and the tests drain them with Take. Moves, resizes and
 * layer changes act at the next Step, while the exits from switching off or destroying need only
 * DeliverEvents.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/TriggerLog.h"

using namespace zv;
using Lines = std::vector<std::string>;

namespace {

constexpr float DT = 0.02f;

// One scenario, played with shots that are kinematic trigger bodies or query triggers, and
// with query shots against monsters' hurt boxes that only queries meet.
// Each phase's lines are sorted: the paths may order events of one step differently.
std::vector<Lines> PlayScenario(bool queryShots, bool queriesOnlyMonsters = false) {
    PhysicsWorld world;
    TriggerLog log{world};
    PhysicsLayers layers;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(layers.LoadJson(R"({"layers": ["Default", "Monster", "Shot", "Ghost"],
                                    "matrix": {"Monster": ["Shot", "Monster"]}})"));
    world.SetLayers(layers);
    // These indexes follow the order of the names in the JSON above and must change with it.
    const int monster = 1, shot = 2, ghost = 3;

    auto makeMonster = [&](const char* name, Vec2 at) {
        BodyId b = world.CreateBody({.Type = BodyType::Dynamic, .Position = at});
        return std::pair{
            b, log.Watch(
                   world.AddCircle(b, 24, {},
                                   {.IsTrigger = true, .Layer = monster, .QueriesOnly = queriesOnlyMonsters}),
                   name)};
    };
    auto [m1Body, m1] = makeMonster("m1", {0, 0});
    auto [m2Body, m2] = makeMonster("m2", {100, 0});

    struct Shot {
        BodyId Body;
        ColliderId Collider;
    };
    auto makeShot = [&](const char* name, int layer) {
        Shot s;
        const Vec2 away{300, 300};
        if (queryShots) {
            // Body stays unset on this path, so a shot has to be moved through move below, which
            // picks the call that fits.
            s.Collider = world.AddQueryCircle(away, 8, {.Layer = layer});
        } else {
            s.Body = world.CreateBody({.Type = BodyType::Kinematic, .Position = away});
            s.Collider = world.AddCircle(s.Body, 8, {}, {.IsTrigger = true, .Layer = layer});
        }
        log.Watch(s.Collider, name);
        return s;
    };
    auto move = [&](const Shot& s, Vec2 to) {
        if (queryShots)
            world.SetQueryTransform(s.Collider, to);
        else
            world.SetPosition(s.Body, to);
    };
    Shot p1 = makeShot("p1", shot);
    Shot p2 = makeShot("p2", shot);
    Shot g = makeShot("g", ghost);

    std::vector<Lines> phases;
    auto phase = [&] {
        Lines l = log.Take();
        std::sort(l.begin(), l.end());
        phases.push_back(l);
    };
    world.Step(DT);
    phase(); // far away
    // Radii of 24 and 8 meet below a distance of 32, and each shot is now 10 from a monster. The
    // ghost is as close to m1, but the matrix pairs its layer with nothing.
    move(p1, {10, 0});
    move(p2, {90, 0});
    move(g, {0, 10});
    world.Step(DT);
    phase(); // p1 in m1, p2 in m2, the ghost meets nothing
    // 50 from both monsters, beyond the reach of 32.
    move(p1, {50, 0});
    world.Step(DT);
    phase(); // p1 between the two
    world.SetColliderEnabled(p2.Collider, false);
    world.DeliverEvents();
    phase(); // p2 off
    world.SetColliderEnabled(p2.Collider, true);
    world.Step(DT);
    phase(); // p2 on again
    // The ghost has stood inside m1 since the first move, so the layer change alone makes this
    // pair.
    world.SetLayer(g.Collider, shot);
    world.Step(DT);
    phase(); // the ghost turned shot
    world.SetColliderEnabled(m1, false);
    world.DeliverEvents();
    phase(); // the monster's hurt box off
    // Only p2 is still inside m2. The destroyed side hears nothing, so this phase has a single
    // line.
    world.DestroyBody(m2Body);
    world.DeliverEvents();
    phase(); // the other monster gone
    (void)m1Body;
    (void)m2;
    return phases;
}

TEST(QueryTriggers, RaiseTheSameEventsAsTriggerBodies) {
    const std::vector<Lines> expected = {
        {},
        {"m1+p1", "m2+p2", "p1+m1", "p2+m2"},
        {"m1-p1", "p1-m1"},
        {"m2-p2", "p2-m2"},
        {"m2+p2", "p2+m2"},
        {"g+m1", "m1+g"},
        {"g-m1", "m1-g"},
        {"p2-m2"},
    };
    EXPECT_EQ(PlayScenario(false), expected) << "trigger bodies";
    EXPECT_EQ(PlayScenario(true), expected) << "query triggers";
    EXPECT_EQ(PlayScenario(true, true), expected) << "query triggers and hurt boxes for queries only";
}

TEST(QueryTriggers, AColliderForQueriesOnlyRidesItsBodyAndMeetsNoOtherBodyCollider) {
    PhysicsWorld world;
    TriggerLog log{world};
    BodyId a = world.CreateBody({.Type = BodyType::Dynamic, .Position = {0, 0}});
    BodyId b = world.CreateBody({.Type = BodyType::Dynamic, .Position = {10, 0}});
    ColliderId hurt = log.Watch(world.AddCircle(a, 20, {}, {.IsTrigger = true, .QueriesOnly = true}), "hurt");
    ColliderId solid = log.Watch(world.AddCircle(b, 20, {}, {.QueriesOnly = true}), "solid");
    log.Watch(world.AddCircle(b, 20, {}, {.IsTrigger = true}), "aura");
    // 60 from hurt, whose reach to the shot is 20 + 5.
    ColliderId shot = log.Watch(world.AddQueryCircle({0, 60}, 5), "shot");
    world.Step(DT);
    // The two bodies are 10 apart with radii of 20, so aura would pair with hurt if the flag were
    // ignored.
    EXPECT_EQ(world.Stats().Contacts, 0) << "no pair with the other body's colliders";
    EXPECT_EQ(log.Take(), Lines{});

    // The body carries it, and its size counts at once.
    world.SetPosition(a, {0, 40});
    world.Step(DT);
    EXPECT_EQ(log.Take(), (Lines{"hurt+shot", "shot+hurt"}));
    world.SetCircleRadius(hurt, 10);
    world.Step(DT);
    EXPECT_EQ(log.Take(), (Lines{"hurt-shot", "shot-hurt"}));

    // Back in Box2D it meets the body colliders again.
    world.SetPosition(a, {0, 0});
    world.SetQueriesOnly(hurt, false);
    world.SetQueriesOnly(solid, false);
    world.Step(DT);
    Lines got = log.Take();
    std::sort(got.begin(), got.end());
    // aura and solid overlap too, but they share a body, so two contacts remain and each is heard
    // by both sides.
    EXPECT_EQ(got, (Lines{"aura+hurt", "hurt+aura", "hurt+solid", "solid+hurt"}));
    EXPECT_EQ(world.Stats().Contacts, 2);
    (void)shot;
}

TEST(QueryTriggers, MeetBodiesOfEveryTypeButNotEachOther) {
    PhysicsWorld world;
    TriggerLog log{world};
    BodyId wall = world.CreateBody({.Type = BodyType::Static, .Position = {0, 0}});
    log.Watch(world.AddBox(wall, {40, 40}, {}), "wall");
    BodyId ring = world.CreateBody({.Type = BodyType::Kinematic, .Position = {100, 0}});
    log.Watch(world.AddCircle(ring, 20, {}, {.IsTrigger = true}), "ring");
    // Half the diagonal of the box is 14.14, so its lowest corner is at y 10.86, below the wall's
    // top at 20.
    ColliderId a = log.Watch(world.AddQueryBox({0, 25}, {20, 20}, 45), "a");
    log.Watch(world.AddQueryCircle({100, 0}, 5), "b");
    // b and c overlap, 5 apart with radii of 5, yet no line may name them together.
    log.Watch(world.AddQueryCircle({100, 5}, 5), "c");
    world.Step(DT);
    Lines got = log.Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"a+wall", "b+ring", "c+ring", "ring+b", "ring+c", "wall+a"}));

    // A rotated box: turned by 45 degrees its corner reaches the wall from further away.
    world.SetQueryTransform(a, {0, 33}, 0);
    world.Step(DT);
    EXPECT_EQ(log.Take(), (Lines{"wall-a", "a-wall"}));
    world.SetQueryTransform(a, {0, 33}, 45);
    world.Step(DT);
    EXPECT_EQ(log.Take(), (Lines{"wall+a", "a+wall"}));
    // A pair counts once although it raises two lines: a with the wall, b and c with the ring.
    EXPECT_EQ(world.Stats().QueryOverlaps, 3);

    world.DestroyCollider(a);
    world.DeliverEvents();
    EXPECT_EQ(log.Take(), (Lines{"wall-a"}));
}

TEST(QueryTriggers, FindTheSameOverlapsWhetherFewOrManyLookAtOnce) {
    // A crowd of circles and a floor wider than many cells; a few triggers walk the entries,
    // many look in the cells.
    for (const int shots : {3, 30}) {
        PhysicsWorld world;
        BodyId floor = world.CreateBody({.Type = BodyType::Static, .Position = {300, -10}});
        world.AddBox(floor, {2000, 12}, {});
        std::vector<Vec2> crowd;
        for (int i = 0; i < 40; ++i) {
            crowd.push_back({static_cast<float>(i) * 15.0f, static_cast<float>(i % 3) * 9.0f});
            BodyId b = world.CreateBody({.Type = BodyType::Static, .Position = crowd.back()});
            world.AddCircle(b, 10, {});
        }
        int expected = 0;
        for (int k = 0; k < shots; ++k) {
            // At y 1 with radius 6 the trigger reaches down to -5, one unit into the floor.
            const Vec2 at{static_cast<float>(k) * 19.0f, 1.0f};
            world.AddQueryCircle(at, 6);
            // Counts by brute force what the world must find: radii of 10 and 6 meet below 16. For
            // k 0 at (0, 1) the first circle is 1 away and counts, the second at (15, 9) is 17
            // away and does not; with the floor that makes 2.
            for (Vec2 c : crowd)
                expected += (c - at).Length() < 16.0f;
            expected += 1; // the floor, up to -4
        }
        world.Step(DT);
        EXPECT_EQ(world.Stats().QueryOverlaps, expected) << shots << " triggers";
    }
}

TEST(QueryTriggers, AHandlerMayRecycleItsQueryTriggerDuringDelivery) {
    // A pooled projectile: on its hit it is switched off and moved away; reused later, it hits again.
    PhysicsWorld world;
    TriggerLog log{world};
    BodyId m = world.CreateBody({.Position = {0, 0}});
    log.Watch(world.AddCircle(m, 24, {}, {.IsTrigger = true}), "m");
    ColliderId p = log.Watch(world.AddQueryCircle({10, 0}, 8), "p");
    int hits = 0;
    // Takes the place of the handler set by Watch, so p writes no lines and hits counts its enters
    // instead.
    world.SetTriggerHandler(p, [&](const TriggerEvent& e) {
        if (e.Phase != TriggerPhase::Enter) return;
        ++hits;
        // The exit this causes is delivered within the same Step, so m hears enter and exit before
        // Step returns.
        world.SetColliderEnabled(p, false);
        world.SetQueryTransform(p, {500, 500});
    });
    world.Step(DT);
    EXPECT_EQ(log.Take(), (Lines{"m+p", "m-p"}));
    EXPECT_EQ(hits, 1);
    world.Step(DT);
    EXPECT_TRUE(log.Take().empty());
    world.SetQueryTransform(p, {-10, 0});
    world.SetColliderEnabled(p, true);
    world.Step(DT);
    EXPECT_EQ(log.Take(), (Lines{"m+p", "m-p"}));
    EXPECT_EQ(hits, 2);
}

} // namespace
