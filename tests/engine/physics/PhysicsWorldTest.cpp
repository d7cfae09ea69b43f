/*
 * Tests the physics world and its layer table directly, without game objects. Bodies and colliders
 * are addressed by handles that callers may keep after the thing is gone, so much of the checking
 * is about what a stale or refused handle does. Bad shapes, unknown layers and malformed tables
 * have to be reported in the log and leave the world or table usable.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

using namespace zv;

namespace {

TEST(PhysicsWorld, FastBodiesAreNotCappedByTheMetreScale) {
    // Box2D caps travel at 2 m per step; in world units that must stay far above arena speeds.
    for (float speed : {600.0f, 3000.0f}) {
        // A new world for each speed, so nothing carries over. Fifty steps of 0.02 s make one
        // second, so the distance travelled equals the speed; at 3000 that is 60 units per step.
        PhysicsWorld world;
        BodyId b = world.CreateBody({.Position = {0, 0}});
        world.AddCircle(b, 20, {});
        for (int i = 0; i < 50; ++i) {
            world.SetVelocity(b, {speed, 0});
            world.Step(0.02f);
        }
        EXPECT_NEAR(world.Position(b).x, speed, speed * 1e-3f);
        EXPECT_NEAR(world.Velocity(b).x, speed, 1e-2f);
    }
}

TEST(PhysicsWorld, SolidBodiesPushEachOtherAndKeepTheirRotation) {
    PhysicsWorld world;
    BodyId a = world.CreateBody({.Position = {0, 0}});
    // The centres start about 30 apart while the radii add up to 40, so the solver has to push the
    // bodies apart. The check accepts 39, leaving room for a small remaining overlap.
    BodyId b = world.CreateBody({.Position = {30, 1}});
    world.AddCircle(a, 20, {});
    world.AddCircle(b, 20, {});
    for (int i = 0; i < 30; ++i)
        world.Step(0.02f);
    EXPECT_GT(Vec2::Distance(world.Position(a), world.Position(b)), 39.0f);
    EXPECT_EQ(world.Rotation(a), 0.0f);

    // Placement takes effect immediately: the values are read back without a step in between.
    world.SetPosition(b, {500, -200});
    world.SetRotation(b, 90);
    EXPECT_EQ(world.Position(b), (Vec2{500, -200}));
    EXPECT_NEAR(world.Rotation(b), 90, 1e-3f);
}

TEST(PhysicsWorld, HandlesOfDestroyedThingsStayDeadWhenSlotsAreReused) {
    PhysicsWorld world;
    BodyId b = world.CreateBody({.Position = {}, .UserData = 5});
    ColliderId c = world.AddCircle(b, 10, {}, {.UserData = 9});
    EXPECT_EQ(world.BodyUserData(b), 5u);
    EXPECT_EQ(world.ColliderUserData(c), 9u);
    EXPECT_EQ(world.ColliderBody(c), b);
    world.DestroyBody(b);
    // The new body takes over the freed slot, so its index equals the old one. Code must compare
    // whole handles, never the index alone.
    BodyId b2 = world.CreateBody({});
    ColliderId c2 = world.AddCircle(b2, 10, {});
    EXPECT_EQ(b2.Index, b.Index);
    EXPECT_EQ(c2.Index, c.Index);
    EXPECT_FALSE(world.IsAlive(b));
    EXPECT_FALSE(world.IsAlive(c));
    EXPECT_TRUE(world.IsAlive(c2));
    // Reading through a dead handle gives 0 and not the user data of the collider now in that
    // slot.
    EXPECT_EQ(world.ColliderUserData(c), 0u);
    world.SetColliderEnabled(c, false); // a stale handle changes nothing
    EXPECT_TRUE(world.IsColliderEnabled(c2));
    EXPECT_FALSE(world.AddCircle(b, 5, {})) << "no collider on a dead body";
}

TEST(PhysicsWorld, BadShapesAreRefusedWithALogLine) {
    PhysicsWorld world;
    BodyId b = world.CreateBody({});
    Log::Capture cap;
    EXPECT_FALSE(world.AddPolygon(b, std::vector<Vec2>{{0, 0}, {1, 0}}, {}));
    EXPECT_TRUE(cap.Contains("at least three points"));
    // Three points on one line pass the count check but enclose nothing. Unlike the two-point
    // polygon, this still yields a live collider, just one without pieces.
    ColliderId flat = world.AddPolygon(b, std::vector<Vec2>{{0, 0}, {10, 0}, {20, 0}}, {});
    EXPECT_TRUE(cap.Contains("no usable area"));
    world.Step(0.02f); // a collider with no pieces is harmless
    EXPECT_TRUE(world.IsAlive(flat));
    // No layers were loaded, so layer 7 does not exist and the collider is put on layer 0.
    ColliderId c = world.AddCircle(b, 5, {}, {.Layer = 7});
    EXPECT_EQ(world.Layer(c), 0);
    EXPECT_TRUE(cap.Contains("layer 7 does not exist"));
}

TEST(PhysicsLayers, LoadsNamesAndASymmetricMatrix) {
    PhysicsLayers l;
    // A table that has loaded nothing has one layer, and it meets itself.
    EXPECT_EQ(l.Count(), 1);
    EXPECT_TRUE(l.Collide(0, 0));
    // Each pair is written from one side only, such as Shot listing Monster, and has to hold in
    // both directions.
    ASSERT_TRUE(l.LoadJson(R"({"layers": ["Default", "Player", "Monster", "Shot"],
                               "matrix": {"Player": ["Monster"], "Shot": ["Monster", "Shot"]}})"));
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.IndexOf("Shot"), 3);
    EXPECT_EQ(l.IndexOf("Nope"), -1);
    EXPECT_EQ(l.Name(1), "Player");
    EXPECT_TRUE(l.Collide(1, 2));
    EXPECT_TRUE(l.Collide(2, 1)) << "symmetric";
    EXPECT_TRUE(l.Collide(3, 3));
    EXPECT_FALSE(l.Collide(1, 3));
    EXPECT_FALSE(l.Collide(0, 0)) << "a layer left out of the matrix meets nothing";
    // Bit n stands for layer n: Monster meets Player (1) and Shot (3), which gives 2 + 8 = 10.
    EXPECT_EQ(l.MaskOf(2), (1 << 1) | (1 << 3));

    ASSERT_TRUE(l.LoadJson(R"({"layers": ["A", "B"]})"));
    EXPECT_TRUE(l.Collide(0, 1)) << "no matrix: everything meets";
}

TEST(PhysicsLayers, RejectsMalformedTablesAndKeepsTheCurrentOne) {
    std::string many = R"({"layers": [)";
    // The loop includes MAX_LAYERS itself, so it writes one name more than the table can hold.
    for (int i = 0; i <= PhysicsLayers::MAX_LAYERS; ++i)
        many += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    many += "]}";
    const char* bad[] = {
        "not json",
        "[]",
        R"({"matrix": {}})",
        R"({"layers": []})",
        R"({"layers": ["A", 3]})",
        R"({"layers": ["A", "A"]})",
        R"({"layers": ["A"], "matrix": []})",
        many.c_str(),
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        PhysicsLayers l;
        // Loads a known table first, so that a failed load which changed anything would show in
        // the count or the matrix.
        ASSERT_TRUE(l.LoadJson(R"({"layers": ["Default", "X"], "matrix": {"X": ["X"]}})"));
        Log::Capture cap;
        EXPECT_FALSE(l.LoadJson(text));
        // Exactly one line, so a rejected table does not fill the log.
        EXPECT_EQ(cap.Count("Physics layers"), 1u);
        EXPECT_EQ(l.Count(), 2);
        EXPECT_TRUE(l.Collide(1, 1));
    }
    PhysicsLayers l;
    Log::Capture cap;
    // The four warnings are the unknown C, the number 4, the unknown row Z and the row of B that
    // is not a list. The load still succeeds and keeps the valid pair A and B.
    EXPECT_TRUE(l.LoadJson(R"({"layers": ["A", "B"], "matrix": {"A": ["B", "C", 4], "Z": ["A"], "B": 1}})"));
    EXPECT_TRUE(l.Collide(0, 1));
    EXPECT_EQ(cap.Count("Physics layers"), 4u) << "each unknown name or bad row is a warning";
}

} // namespace
