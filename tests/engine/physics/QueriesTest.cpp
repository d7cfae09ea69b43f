/*
 * Checks the overlap, ray and border-distance queries of the physics world against a small fixed
 * scene, and the polygon functions on bare point lists. The fixture builds a new world before each
 * of its tests and keeps the ids it gets back, so that results can be compared with them. No test
 * here calls Step: what is created, switched off or teleported has to show in the very next query.
 * The polygon tests need no world at all.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

using namespace zv;

namespace {

constexpr float EPS = 0.05f;

// A circle, a trigger box on its own layer and a concave L polygon.
struct Scene : ::testing::Test {
    PhysicsWorld World;
    ColliderId Circle, Box, L;
    const std::vector<Vec2> LPoints = {{0, 0}, {200, 0}, {200, 50}, {50, 50}, {50, 200}, {0, 200}};

    void SetUp() override {
        PhysicsLayers layers;
        ASSERT_TRUE(layers.LoadJson(R"({"layers": ["Default", "Shot"]})"));
        World.SetLayers(layers);
        BodyId a = World.CreateBody({.Type = BodyType::Static, .Position = {0, 0}});
        Circle = World.AddCircle(a, 20, {});
        // The box's offset is local to its body: 90 + 10 puts its centre at x 100, so it spans x
        // 80 to 120 and y -10 to 10.
        BodyId b = World.CreateBody({.Type = BodyType::Kinematic, .Position = {90, 0}});
        Box = World.AddBox(b, {40, 20}, {10, 0}, {.IsTrigger = true, .Layer = 1});
        // Seen in the world, the L has a low arm over x 300 to 500 and y -100 to -50, and an
        // upright arm over x 300 to 350 that reaches up to y 100.
        BodyId c = World.CreateBody({.Type = BodyType::Static, .Position = {300, -100}});
        L = World.AddPolygon(c, LPoints, {0, 0});
    }
};

TEST_F(Scene, OverlapQueriesFindTheCollidersTheyTouch) {
    // Shared by the cases and not cleared between them, so a query has to replace the old content
    // for the comparison to hold.
    std::vector<ColliderId> out;
    struct Case {
        const char* What;
        std::size_t (*Run)(PhysicsWorld&, std::vector<ColliderId>&);
        // Names members instead of holding ids; the loop below reads each id from the running
        // fixture.
        std::vector<ColliderId Scene::*> Expected;
    };
    const Case cases[] = {
        {"point in circle",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapPoint({5, 5}, o);
         },
         {&Scene::Circle}},
        {"point in box offset",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapPoint({115, 8}, o);
         },
         {&Scene::Box}},
        {"point in the L's notch",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapPoint({400, 0}, o);
         },
         {}},
        {"point in the L's arm",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapPoint({320, 50}, o);
         },
         {&Scene::L}},
        {"circle over two",
         [](PhysicsWorld& w, auto& o) {
             // Radius 31 around x 50 reaches from 19 to 81, one unit past the circle's edge at 20
             // and the box's at 80. Radius 25 in the next case stops at 25 and 75 and touches
             // neither.
             return w.OverlapCircle({50, 0}, 31, o);
         },
         {&Scene::Circle, &Scene::Box}},
        {"circle in a gap",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapCircle({50, 0}, 25, o);
         },
         {}},
        {"box over all",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapBox({150, -60}, {320, 140}, 0, o);
         },
         {&Scene::Circle, &Scene::Box, &Scene::L}},
        {"layer mask",
         [](PhysicsWorld& w, auto& o) {
             // The mask has one bit per layer: 2 is 1 << 1, so layer 1 passes and the two
             // colliders on the default layer drop out, though the area covers them.
             return w.OverlapBox({150, 0}, {400, 400}, 0, o, {.LayerMask = 2});
         },
         {&Scene::Box}},
        {"no triggers",
         [](PhysicsWorld& w, auto& o) {
             return w.OverlapBox({150, 0}, {400, 400}, 0, o, {.IncludeTriggers = false});
         },
         {&Scene::Circle, &Scene::L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<ColliderId> expected;
        for (auto m : c.Expected)
            expected.push_back(this->*m);
        EXPECT_EQ(c.Run(World, out), expected.size());
        // Vectors compare element by element, so order counts: the ids are expected in the order
        // the fixture created them.
        EXPECT_EQ(out, expected);
    }
}

TEST_F(Scene, QueriesSkipCollidersSwitchedOff) {
    std::vector<ColliderId> out;
    World.SetColliderEnabled(Circle, false);
    EXPECT_EQ(World.OverlapPoint({5, 5}, out), 0u);
    World.SetColliderEnabled(Circle, true);
    EXPECT_EQ(World.OverlapPoint({5, 5}, out), 1u);
}

TEST_F(Scene, RaysHitTheNearestOrEveryCollider) {
    RaycastHit hit;
    // The direction has length 2, yet distances stay in world units: from x -100 to the circle's
    // edge at -20 is 80, not 40.
    ASSERT_TRUE(World.Raycast({-100, 0}, {2, 0}, 1000, hit));
    EXPECT_EQ(hit.Collider, Circle);
    EXPECT_NEAR(hit.Point.x, -20, EPS);
    EXPECT_NEAR(hit.Distance, 80, EPS);
    EXPECT_NEAR(hit.Normal.x, -1, 1e-3f);

    std::vector<RaycastHit> hits;
    // Hits come nearest first, at about 80, 180 and 400. A wrong count ends the test here, before
    // the indexing below could run past the end.
    ASSERT_EQ(World.RaycastAll({-100, 0}, {1, 0}, 1000, hits), 3u);
    EXPECT_EQ(hits[0].Collider, Circle);
    EXPECT_EQ(hits[1].Collider, Box);
    EXPECT_NEAR(hits[1].Distance, 180, 0.6f); // Box2D's polygon skin is half a unit thick
    EXPECT_EQ(hits[2].Collider, L);
    EXPECT_NEAR(hits[2].Point.x, 300, 0.6f);

    EXPECT_EQ(World.RaycastAll({-100, 0}, {1, 0}, 1000, hits, {.IncludeTriggers = false}), 2u);
    // A length of 50 ends at x -50, thirty units short of the circle.
    EXPECT_FALSE(World.Raycast({-100, 0}, {1, 0}, 50, hit)) << "too short";
    EXPECT_FALSE(World.Raycast({-100, 0}, {0, 0}, 1000, hit)) << "no direction";
    EXPECT_FALSE(World.Raycast({-100, 0}, {1, 0}, 0, hit)) << "no length";
    EXPECT_FALSE(World.Raycast({-100, 150}, {1, 0}, 1000, hit)) << "passes above everything";
}

// Both windings run through the same cases: the normal has to point out of the polygon whichever
// way its points run, and for points inside as well, where it is that of the nearest edge.
TEST(PolygonGeometry, DistanceToBorderWithTheBordersNormal) {
    const std::vector<Vec2> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<Vec2> clockwise = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    struct Case {
        Vec2 Point;
        float Distance;
        Vec2 Normal;
        bool Inside;
    };
    // (110, 110) is nearest to a corner: the distance is sqrt(10 * 10 + 10 * 10) = 14.1421, and
    // the normal is the diagonal from the corner to the point.
    const Case cases[] = {
        {{10, 50}, 10, {-1, 0}, true},  {{50, 95}, 5, {0, 1}, true},
        {{70, 50}, 30, {1, 0}, true},   {{50, 0}, 0, {0, -1}, false}, // on the border: the edge's normal
        {{130, 50}, 30, {1, 0}, false}, {{110, 110}, 14.1421f, {0.7071f, 0.7071f}, false},
    };
    for (const auto* poly : {&square, &clockwise}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.Point.x << "," << c.Point.y);
            BorderDistance d = PolygonGeometry::DistanceToBorder(*poly, c.Point);
            EXPECT_NEAR(d.Distance, c.Distance, 1e-3f);
            EXPECT_NEAR(d.Normal.x, c.Normal.x, 1e-3f);
            EXPECT_NEAR(d.Normal.y, c.Normal.y, 1e-3f);
            // On the border either answer for Inside is accepted.
            if (c.Distance > 0) {
                EXPECT_EQ(d.Inside, c.Inside);
            }
        }
    }
    EXPECT_EQ(PolygonGeometry::DistanceToBorder(std::vector<Vec2>{{1, 1}}, {0, 0}).Distance, 0.0f);
}

TEST(PolygonGeometry, PointInAConcavePolygon) {
    const std::vector<Vec2> l = {{0, 0}, {200, 0}, {200, 50}, {50, 50}, {50, 200}, {0, 200}};
    struct Case {
        Vec2 Point;
        bool Inside;
    };
    // (100, 100) lies within the L's bounding box but in its notch, so checking the bounds alone
    // would get it wrong.
    const Case cases[] = {{{25, 25}, true},  {{150, 25}, true},  {{25, 150}, true}, {{100, 100}, false},
                          {{-1, 25}, false}, {{250, 25}, false}, {{25, 201}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PolygonGeometry::Contains(l, c.Point), c.Inside) << c.Point.x << "," << c.Point.y;
    // Two points enclose nothing, so even the middle of the segment between them counts as
    // outside.
    EXPECT_FALSE(PolygonGeometry::Contains(std::vector<Vec2>{{0, 0}, {1, 1}}, {0.5f, 0.5f}));
}

TEST(PolygonGeometry, DecomposesIntoConvexPiecesCoveringTheArea) {
    std::vector<Vec2> circle; // 40 points: more than one convex piece can hold
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 40;
        circle.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    // These points run clockwise and the circle's counter-clockwise, yet the pieces of both must
    // come out counter-clockwise.
    std::vector<Vec2> star = {{0, 100}, {20, 30},   {95, 30},   {35, -10}, {60, -80},
                              {0, -35}, {-60, -80}, {-35, -10}, {-95, 30}, {-20, 30}};
    for (const auto* poly : {&circle, &star}) {
        std::vector<std::vector<Vec2>> pieces;
        ASSERT_TRUE(PolygonGeometry::Decompose(*poly, 8, 0.01f, pieces));
        float area = 0;
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(PolygonGeometry::IsConvex(p));
            EXPECT_GT(PolygonGeometry::SignedArea2(p), 0) << "counter-clockwise";
            // SignedArea2 gives twice the area, hence the half. The sum must match the whole to
            // within one unit, so a lost piece would show.
            area += PolygonGeometry::SignedArea2(p) * 0.5f;
        }
        EXPECT_NEAR(area, std::fabs(PolygonGeometry::SignedArea2(*poly)) * 0.5f, 1.0f);
    }
    std::vector<std::vector<Vec2>> none;
    // Points on one line have no area to cut up, which is reported as failure.
    EXPECT_FALSE(PolygonGeometry::Decompose(std::vector<Vec2>{{0, 0}, {10, 0}, {20, 0}}, 8, 0.01f, none));
}

TEST_F(Scene, ColliderBorderDistanceAndBoundsFollowTheBody) {
    // In the L's own coordinates this is (10, 150): 10 from the left edge and 40 from the arm's
    // other side.
    BorderDistance d = World.DistanceToBorder(L, {310, 50});
    EXPECT_NEAR(d.Distance, 10, 1e-3f);
    EXPECT_NEAR(d.Normal.x, -1, 1e-3f);
    EXPECT_TRUE(d.Inside);

    World.SetPosition(World.ColliderBody(L), {0, 0});
    // The middle of the arm is 25 from both sides, so either normal would be right and it is left
    // unchecked.
    d = World.DistanceToBorder(L, {25, 150});
    EXPECT_NEAR(d.Distance, 25, 1e-3f);
    Rect r = World.Bounds(L);
    EXPECT_NEAR(r.x + r.w / 2, 100, EPS);
    EXPECT_NEAR(r.y + r.h / 2, 100, EPS);

    d = World.DistanceToBorder(Box, {100, 0}); // box 40x20 centred at (100, 0)
    EXPECT_NEAR(d.Distance, 10, 1e-3f);
    // The top and bottom edges are equally near; squaring accepts a normal that points up or down.
    EXPECT_NEAR(d.Normal.y * d.Normal.y, 1, 1e-3f);
    EXPECT_EQ(World.DistanceToBorder(Circle, {0, 0}).Distance, 0.0f) << "a circle has no outline";
}

} // namespace
