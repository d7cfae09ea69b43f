// The planner's choices in small arenas: away from a chaser, along a border rather than into
// it, back inside from beyond it, aside from a shot, to a pickup, and standing when the weapons
// can strike.
#include "tools/player/FightPlanner.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A square arena of half side 1000 around the origin.
float SquareDepth(zv::Vec2 p) {
    return std::min(1000.0f - std::fabs(p.x), 1000.0f - std::fabs(p.y));
}

FightPlanner::Threat Monster(zv::Vec2 at, float speed = 220) {
    return {at, speed, {}, 60, 1};
}

FightPlanner::View ViewAt(zv::Vec2 at, std::vector<FightPlanner::Threat> threats) {
    FightPlanner::View view;
    view.At = at;
    view.Speed = 400;
    view.Threats = std::move(threats);
    view.DepthOf = SquareDepth;
    return view;
}

} // namespace

TEST(FightPlanner, MovesOrStandsAsTheArenaAroundTheCharacterAsks) {
    struct Case {
        std::string Name;
        FightPlanner::View View;
        // The plan's direction must satisfy this (a zero direction is a stand).
        bool (*Holds)(zv::Vec2 d);
    };
    const auto stands = [](zv::Vec2 d) { return d.x == 0 && d.y == 0; };
    FightPlanner::View withPickup = ViewAt({0, 0}, {});
    withPickup.Pickup = zv::Vec2{0, 300};
    FightPlanner::View readyFar = ViewAt({0, 0}, {Monster({150, 0})});
    readyFar.WeaponReady = true;
    FightPlanner::View readyNear = ViewAt({0, 0}, {Monster({70, 0})});
    readyNear.WeaponReady = true;
    const std::vector<Case> cases{
        {"nothing near: it stands and its weapons fire", ViewAt({0, 0}, {}), stands},
        {"a monster far off: it stands", ViewAt({0, 0}, {Monster({600, 0})}), stands},
        {"a monster closing from the east: it runs west", ViewAt({0, 0}, {Monster({100, 0})}),
         [](zv::Vec2 d) { return d.x < -0.5f; }},
        {"chased against the eastern border: it runs along it, not out",
         ViewAt({930, 0}, {Monster({840, 0})}),
         [](zv::Vec2 d) { return std::fabs(d.y) > 0.7f && d.x < 0.4f; }},
        {"beyond the border: it heads back in", ViewAt({1150, 0}, {}),
         [](zv::Vec2 d) { return d.x < -0.7f; }},
        {"a shot flying at it from the east: it steps aside",
         ViewAt({0, 0}, {FightPlanner::Threat{{120, 0}, 0, {-600, 0}, 35, 1}}),
         [](zv::Vec2 d) { return std::fabs(d.y) > 0.7f; }},
        {"a pickup in the open: it walks to it", withPickup, [](zv::Vec2 d) { return d.y > 0.9f; }},
        {"a weapon ready, the monster not yet at arm's length: it stands for the blow", readyFar, stands},
        {"a weapon ready, the monster at arm's length: it runs", readyNear,
         [](zv::Vec2 d) { return d.x < -0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FightPlanner planner;
        const zv::Vec2 d = planner.Choose(c.View).Direction;
        EXPECT_TRUE(c.Holds(d)) << "direction (" << d.x << ", " << d.y << ")";
    }
}

TEST(FightPlanner, ACrowdOnOneSideWeighsMoreThanOneMonsterOnTheOther) {
    // Three monsters to the west, one to the east, all as near and too near to stand: the way
    // out is to the sides, and through the one rather than through the three.
    FightPlanner planner;
    const FightPlanner::View view =
        ViewAt({0, 0}, {Monster({-95, 0}), Monster({-95, 60}), Monster({-95, -60}), Monster({95, 0})});
    const zv::Vec2 d = planner.Choose(view).Direction;
    EXPECT_GT(std::fabs(d.y), 0.5f) << "direction (" << d.x << ", " << d.y << ")";
    EXPECT_GT(FightPlanner::WayCost(view, {-1, 0}), FightPlanner::WayCost(view, {1, 0}));
}
