/*
 * Draws many random points from a spawn zone and checks where they fall: inside the outline, deep
 * enough from its border, and finite even when the outline is broken. Each test gives the zone an
 * outline first and then asks it for points, using the zone's own depth measure to judge the
 * result. The generator is seeded for every test, so a failing draw can be repeated. The last test
 * covers reading an outline from map data and refusing bad entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PolygonGeometry.h"
#include "game/arena/SpawnZone.h"
#include "game/frame/ExtensionsStatic.h"

namespace {

class SpawnZoneGeometry : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        zv::Random::Global().Seed(121);
        Zone = zv::GameObject::Create("SpawnZone")->AddComponent<SpawnZone>();
    }
    void TearDown() override {
        // The map scale is static, so a scaled test would otherwise enlarge the outlines of the
        // next one.
        SpawnZone::SetMapScale(1);
        zv::ResetObjects();
        ExtensionsStatic::SetSpawnArea(nullptr);
    }
    SpawnZone* Zone = nullptr;
};

// Catches both infinity and NaN, the usual result of dividing by the length of a zero-length edge.
bool Finite(zv::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

const std::vector<zv::Vec2> SQUARE = {{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}};
// Concave, and every border point sees the bounds' centre (1000, 1000) inside it.
const std::vector<zv::Vec2> L_SHAPE = {{0, 0},       {2000, 0},    {2000, 1200},
                                       {1200, 1200}, {1200, 2000}, {0, 2000}};
// Repeated points (zero-length edges) around a square of 1000.
const std::vector<zv::Vec2> REPEATS = {{0, 0},       {0, 0},    {1000, 0}, {1000, 1000},
                                       {1000, 1000}, {0, 1000}, {0, 0}};

} // namespace

// Draws from each outline: always finite, inside, and at least the asked depth where the
// outline allows it.
TEST_F(SpawnZoneGeometry, PointsLieInsideAtTheirDistanceFromTheEdge) {
    struct Case {
        const char* name;
        std::vector<zv::Vec2> outline;
        float distance;
        // The smallest depth every draw must reach (the outline's corners may give less).
        float minDepth;
        bool atEdge; // GetRandPosAtEdge instead of GetRandomPointDistanceEdge
    };
    // The minimum depths lie half a unit under the asked distance to allow for float rounding.
    const Case cases[] = {
        {"square, 0", SQUARE, 0, 0, false},
        {"square, 64", SQUARE, 64, 63.5f, false},
        {"square, 500", SQUARE, 500, 499.5f, false},
        {"square at the edge, 64", SQUARE, 64, 63.5f, true},
        {"L, 0", L_SHAPE, 0, 0, false},
        // 64 inside the edge drawn from; the reflex corner may stand nearer than that.
        {"L, 64", L_SHAPE, 64, 10, false},
        {"L at the edge, 64", L_SHAPE, 64, 10, true},
        {"repeated points, 64", REPEATS, 64, 63.5f, false},
        {"repeated points at the edge, 64", REPEATS, 64, 63.5f, true},
    };
    for (const Case& c : cases) {
        Zone->SetOutline(c.outline);
        float shallowest = 1e9f;
        for (int i = 0; i < 2000; ++i) {
            const zv::Vec2 p =
                c.atEdge ? Zone->GetRandPosAtEdge(c.distance) : Zone->GetRandomPointDistanceEdge(c.distance);
            ASSERT_TRUE(Finite(p)) << c.name;
            // Points drawn at distance 0 lie on the border, where the containment test may say no,
            // so a depth within 0.01 of the border is accepted too.
            ASSERT_TRUE(zv::PolygonGeometry::Contains(c.outline, p) || Zone->DepthOf(p) > -0.01f)
                << c.name << ": " << p.x << "," << p.y;
            shallowest = std::min(shallowest, Zone->DepthOf(p));
        }
        EXPECT_GE(shallowest, c.minDepth) << c.name;
        if (c.atEdge && c.outline == SQUARE) {
            // A draw at the edge must not merely be deep enough: the shallowest has to lie close
            // to the 64 asked for.
            EXPECT_NEAR(shallowest, c.distance, 0.5f) << c.name;
        }
    }
}

TEST_F(SpawnZoneGeometry, ADistanceBeyondTheCentreLandsBeyondItOnTheSameLine) {
    Zone->SetOutline(SQUARE);
    // 1500 inside an edge whose centre lies 1000 away: past the centre, not nearer the edge.
    for (int i = 0; i < 200; ++i) {
        const zv::Vec2 p = Zone->GetRandomPointDistanceEdge(1500);
        ASSERT_TRUE(Finite(p));
        // Going 1500 inward from the edge at x = 1000 ends at x = -500, so no coordinate may
        // exceed 500, with half a unit for rounding.
        EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), 500.5f);
    }
}

TEST_F(SpawnZoneGeometry, TheMapScaleGrowsTheOutline) {
    Zone->SetOutline(SQUARE);
    // Set after the outline, so the scale has to act on points the zone already holds.
    SpawnZone::SetMapScale(3);
    float farthest = 0;
    for (int i = 0; i < 500; ++i) {
        const zv::Vec2 p = Zone->GetRandPosAtEdge(64);
        farthest = std::max(farthest, std::max(std::fabs(p.x), std::fabs(p.y)));
    }
    // The border moves from 1000 to 3000 but the distance of 64 is not scaled, so the farthest
    // draws lie near 2936.
    EXPECT_NEAR(farthest, 3000 - 64, 1);
}

TEST_F(SpawnZoneGeometry, ACircleNearTheBorderMovesInwardAndOneInsideStays) {
    Zone->SetOutline(SQUARE);
    struct Case {
        zv::Vec2 center;
        float radius, edge;
        bool moves;
    };
    // A circle stays when its rim keeps the edge distance: at 700 with radius 100 it reaches 800,
    // leaving 200, more than 64. At 950 it would reach 1050, past the border.
    const Case cases[] = {
        {{0, 0}, 100, 64, false},    {{700, 0}, 100, 64, false},   {{950, 0}, 100, 64, true},
        {{990, 990}, 100, 64, true}, {{1000, 1000}, 50, 64, true}, // on a vertex
        {{1500, 0}, 100, 64, true},                                // outside
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 200; ++i) {
            const zv::Vec2 p = Zone->GetRandomPointInsideCircle(c.center, c.radius, c.edge);
            ASSERT_TRUE(Finite(p));
            if (!c.moves) {
                // An unmoved circle gives points within its radius of the centre that was asked
                // for.
                EXPECT_LE((p - c.center).Length(), c.radius + 0.01f);
            } else {
                // The whole circle now keeps the edge from the border.
                EXPECT_GE(Zone->DepthOf(p), c.edge - 1) << c.center.x << "," << c.center.y;
            }
        }
    }
}

// Outlines no arena should have still give finite points and never hang.
TEST_F(SpawnZoneGeometry, DegenerateOutlinesGiveFinitePoints) {
    // In turn: no points, one point, a single edge, three points on one line, and three equal
    // points.
    const std::vector<std::vector<zv::Vec2>> outlines = {
        {}, {{5, 5}}, {{0, 0}, {100, 0}}, {{0, 0}, {500, 0}, {1000, 0}}, {{0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& outline : outlines) {
        Zone->SetOutline(outline);
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(Finite(Zone->GetRandomPointDistanceEdge(64)));
            ASSERT_TRUE(Finite(Zone->GetRandPosAtEdge(64)));
            ASSERT_TRUE(Finite(Zone->GetRandomPointInsideCircle({0, 0}, 100, 64)));
            ASSERT_TRUE(Finite(Zone->GetRandomPointInsideCircle(Zone->Center(), 100, 64)));
        }
    }
    // The loop leaves the zone with three points, so index 3 wraps to 0 while 2 is still valid.
    EXPECT_EQ(Zone->GetNextPointIndex(3), 0);
    EXPECT_EQ(Zone->GetNextPointIndex(2), 2);
}

TEST_F(SpawnZoneGeometry, AnOutlineIsReadFromItsMapEntry) {
    EXPECT_TRUE(
        Zone->LoadOutline(nlohmann::ordered_json::parse(R"({"points": [[0,0],[10,0],[10,10]]})"), "map"));
    EXPECT_EQ(Zone->Points().size(), 3u);
    EXPECT_EQ(SpawnZone::Instance(), Zone);
    // Refused in turn: no points at all, fewer than three points, and a coordinate that is not a
    // number.
    for (const char* bad : {R"({})", R"({"points": [[0,0],[1,0]]})", R"({"points": [[0,0],[1,"x"],[2,2]]})"})
        EXPECT_FALSE(Zone->LoadOutline(nlohmann::ordered_json::parse(bad), "map")) << bad;
    // Still three points, so the entry with only two has not replaced the outline loaded before.
    EXPECT_EQ(Zone->Points().size(), 3u);
}
