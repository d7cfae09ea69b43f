/*
 * Checks when trigger events are raised, who hears them and in what order, for colliders that ride
 * on bodies. Most tests place monsters and shots in the fixture's world, change something, call
 * Step and compare the lines that the log's handlers wrote. Step finds new overlaps and delivers
 * their events; switching off and destroying queue exits that DeliverEvents can hand out without a
 * step. Several tests change the world from inside a handler, and the last one pins down which
 * body types meet at all.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/TriggerLog.h"

using namespace zv;
using Lines = std::vector<std::string>;

namespace {

constexpr float DT = 0.02f;

// For steps that raise several pairs whose order among each other a test leaves open.
bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Monsters: a dynamic body with a hurt trigger. Shots: a kinematic body carrying a small
// trigger circle, moved by teleport.
struct Arena : ::testing::Test {
    PhysicsWorld World;
    // Declared after World because it keeps a reference to it. Its handlers capture the log's
    // address, so the log must not be copied or moved once it watches something.
    TriggerLog Log{World};

    struct Thing {
        BodyId Body;
        ColliderId Collider;
    };

    // With radius 24 here and 8 in Shot, the two meet when their centres are less than 32 apart.
    Thing Monster(const std::string& name, Vec2 at, int layer = 0) {
        BodyId b = World.CreateBody({.Type = BodyType::Dynamic, .Position = at});
        ColliderId hurt = World.AddCircle(b, 24, {}, {.IsTrigger = true, .Layer = layer});
        return {b, Log.Watch(hurt, name)};
    }
    // Two shots raise nothing with each other however they overlap, because both bodies are
    // kinematic; tests can stack them freely.
    Thing Shot(const std::string& name, Vec2 at, int layer = 0) {
        BodyId b = World.CreateBody({.Type = BodyType::Kinematic, .Position = at});
        ColliderId c = World.AddCircle(b, 8, {}, {.IsTrigger = true, .Layer = layer});
        return {b, Log.Watch(c, name)};
    }
    // Empties the log as well, so a call whose result is ignored throws away the lines raised up
    // to then.
    Lines Step() {
        World.Step(DT);
        return Log.Take();
    }
};

TEST_F(Arena, OneEnterPerEntryAndAnExitWhenLeaving) {
    Monster("m", {0, 0});
    Thing p = Shot("p", {300, 0});
    EXPECT_TRUE(Step().empty());

    World.SetPosition(p.Body, {10, 0});
    // The order within the pair is checked too: m, created first, hears first.
    EXPECT_EQ(Step(), (Lines{"m+p", "p+m"}));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Step().empty()) << "staying inside is no new entry";

    World.SetPosition(p.Body, {300, 0});
    EXPECT_EQ(Step(), (Lines{"m-p", "p-m"}));
    World.SetPosition(p.Body, {-10, 5});
    EXPECT_EQ(Step(), (Lines{"m+p", "p+m"})) << "a second entry is a second enter";
}

TEST_F(Arena, TwoTriggersEnteringInOneStepAreTwoEnters) {
    Monster("m", {0, 0});
    Thing p1 = Shot("p1", {300, 0});
    Thing p2 = Shot("p2", {-300, 0});
    // Both shots start out of reach, so that the next step sees them arrive together.
    Step();
    World.SetPosition(p1.Body, {10, 0});
    World.SetPosition(p2.Body, {-10, 0});
    Lines got = Step();
    // Four lines in all and four different ones found below: no duplicate and no stray line, but
    // no order demanded.
    EXPECT_EQ(got.size(), 4u);
    EXPECT_TRUE(Has(got, "m+p1"));
    EXPECT_TRUE(Has(got, "m+p2"));
    EXPECT_TRUE(Has(got, "p1+m"));
    EXPECT_TRUE(Has(got, "p2+m"));
}

TEST_F(Arena, SwitchingOffReportsExitsAndSwitchingOnReArms) {
    struct Case {
        const char* What;
        // A plain function pointer is enough because the lambdas capture nothing and get the world
        // as an argument.
        void (*Switch)(PhysicsWorld&, Thing, bool);
    };
    const Case cases[] = {
        {"collider", [](PhysicsWorld& w, Thing t, bool on) { w.SetColliderEnabled(t.Collider, on); }},
        {"body", [](PhysicsWorld& w, Thing t, bool on) { w.SetBodyEnabled(t.Body, on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PhysicsWorld world;
        TriggerLog log{world};
        // The type is left to its default, which has to be dynamic: the shot is kinematic and
        // would meet neither a static nor another kinematic body.
        BodyId mb = world.CreateBody({.Position = {0, 0}});
        log.Watch(world.AddCircle(mb, 24, {}, {.IsTrigger = true}), "m");
        BodyId pb = world.CreateBody({.Type = BodyType::Kinematic, .Position = {5, 0}});
        Thing p{pb, log.Watch(world.AddCircle(pb, 8, {}, {.IsTrigger = true}), "p")};
        world.Step(DT);
        ASSERT_EQ(log.Take(), (Lines{"m+p", "p+m"}));

        c.Switch(world, p, false);
        EXPECT_TRUE(log.Lines.empty()) << "exits are queued, never delivered from inside the switch";
        EXPECT_GT(world.PendingEvents(), 0u);
        world.DeliverEvents();
        EXPECT_EQ(log.Take(), (Lines{"m-p", "p-m"}));
        world.Step(DT);
        EXPECT_TRUE(log.Take().empty()) << "nothing while off";

        c.Switch(world, p, true);
        EXPECT_TRUE(log.Lines.empty());
        // Nothing has moved since the switch; the step has to find the standing overlap by itself.
        world.Step(DT);
        EXPECT_EQ(log.Take(), (Lines{"m+p", "p+m"})) << "the overlap that exists is entered again";

        // Off and on again within one frame is how a hit box re-arms on each attack.
        c.Switch(world, p, false);
        c.Switch(world, p, true);
        world.Step(DT);
        // The queued exits come out before the new enters. The pair must not be treated as
        // unchanged just because it overlaps both before and after.
        EXPECT_EQ(log.Take(), (Lines{"m-p", "p-m", "m+p", "p+m"}));
    }
}

TEST_F(Arena, LayersFilterPairsAndARunTimeChangeActsAtTheNextStep) {
    PhysicsLayers layers;
    // Only Monster lists Shot, yet the pair counts for both sides and each gets its line.
    ASSERT_TRUE(layers.LoadJson(R"({"layers": ["Default", "Monster", "Shot", "Ghost"],
                                    "matrix": {"Monster": ["Shot"]}})"));
    World.SetLayers(layers);
    const int monster = layers.IndexOf("Monster"), shot = layers.IndexOf("Shot"),
              ghost = layers.IndexOf("Ghost");
    Monster("m", {0, 0}, monster);
    Thing p = Shot("p", {5, 0}, shot);
    Thing q = Shot("q", {-5, 0}, ghost);
    EXPECT_EQ(Step(), (Lines{"m+p", "p+m"})) << "the ghost meets nothing";

    // Nobody moves: the swapped layers alone end one pair and begin another within one step.
    World.SetLayer(q.Collider, shot);
    World.SetLayer(p.Collider, ghost);
    Lines got = Step();
    EXPECT_EQ(got.size(), 4u);
    EXPECT_TRUE(Has(got, "m+q"));
    EXPECT_TRUE(Has(got, "m-p"));
    EXPECT_TRUE(Has(got, "p-m"));
    EXPECT_TRUE(Has(got, "q+m"));

    // A new table refilters everything already in the world.
    PhysicsLayers apart;
    // The same names in the same order, so the indexes already stored on the colliders keep their
    // meaning. By now q is the one that touches m, as p has become a ghost.
    ASSERT_TRUE(apart.LoadJson(R"({"layers": ["Default", "Monster", "Shot", "Ghost"], "matrix": {}})"));
    World.SetLayers(apart);
    EXPECT_EQ(Step(), (Lines{"m-q", "q-m"}));
}

TEST_F(Arena, LayersPastTheSixteenthFilterLikeTheFirstOnes) {
    // A full table: a mask cut to 16 bits would let layer 20 alias layer 4, or meet nothing.
    std::string text = R"({"layers": [)";
    for (int i = 0; i < PhysicsLayers::MAX_LAYERS; ++i)
        text += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    text += R"(], "matrix": {"L20": ["L30", "L4"], "L31": ["L31"]}})";
    PhysicsLayers layers;
    ASSERT_TRUE(layers.LoadJson(text));
    World.SetLayers(layers);
    // m and n are 40 apart with a reach of 48, and twin is 44.7 from m, so these pairs are kept
    // apart by the table and not by distance.
    Monster("m", {0, 0}, 20);
    Monster("n", {0, 40}, 31);
    Shot("far", {5, 0}, 30);
    // 14 is 30 - 16: with only 16 bits this shot would pass for one on layer 30. It stands inside
    // m and must stay silent.
    Shot("low", {-5, 0}, 14);
    Shot("low4", {0, 5}, 4);
    // 15 is 31 - 16, the same trap for n, whose centre is 5 away.
    Shot("wrap", {5, 40}, 15);
    Thing twin = Monster("twin", {20, 40}, 31);
    // Query triggers go through the same table: layer 30 is paired with m's layer 20, and m is 5
    // away.
    const ColliderId query = World.AddQueryCircle({0, -5}, 8, {.Layer = 30});
    Log.Watch(query, "q");
    Lines got = Step();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"far+m", "low4+m", "m+far", "m+low4", "m+q", "n+twin", "q+m", "twin+n"}));

    // Layer 31 is paired only with itself, so the move to 15 must end the pair, although the two
    // numbers are the same modulo 16.
    World.SetLayer(twin.Collider, 15);
    got = Step();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"n-twin", "twin-n"})) << "a change past the sixteenth acts at the next step";
}

TEST_F(Arena, HandlersMayDestroyAndSpawnWhileEventsAreDelivered) {
    Monster("m1", {0, 0});
    Monster("m2", {41, 0});
    Thing p = Shot("p", {300, 0});
    // The monsters overlap each other, 41 apart with a reach of 48. Their own enters are raised
    // and dropped here, so they don't mix with the lines checked below.
    Step();
    // The shot dies on its first hit and leaves an explosion behind.
    BodyId explosion;
    // Replaces the handler from Watch, so it writes p's line itself. It destroys the very body
    // whose collider is being notified, and delivery has to go on after that.
    World.SetTriggerHandler(p.Collider, [&](const TriggerEvent& e) {
        Log.Lines.push_back("p+" + Log.NameOf(e.Other));
        World.DestroyBody(p.Body);
        explosion = World.CreateBody({.Type = BodyType::Kinematic, .Position = {20, 0}});
        // Radius 40 at x 20 covers both monsters at once, but the new collider raises nothing in
        // the step that is still running.
        Log.Watch(World.AddCircle(explosion, 40, {}, {.IsTrigger = true}), "e");
    });
    World.SetPosition(p.Body, {20.5f, 0}); // inside both hurt boxes
    Lines got = Step();
    ASSERT_EQ(got.size(), 3u) << ::testing::PrintToString(got);
    // Which monster comes first is left open; its name is read from the first line, such as "m1"
    // from "m1+p".
    const std::string hit = got[0].substr(0, 2);
    EXPECT_EQ(got[0], hit + "+p");
    EXPECT_EQ(got[1], "p+" + hit);
    EXPECT_EQ(got[2], hit + "-p") << "the destroyed shot leaves; the other monster never met it";
    EXPECT_FALSE(World.IsAlive(p.Collider));

    got = Step();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"e+m1", "e+m2", "m1+e", "m2+e"})) << "what a handler spawns meets at the next step";
}

TEST_F(Arena, ASideSwitchedOffByAnEarlierHandlerGetsNoFurtherEnters) {
    // The monster dies from the first of two shots arriving together.
    Thing m = Monster("m", {0, 0});
    Thing p1 = Shot("p1", {300, 0});
    Thing p2 = Shot("p2", {-300, 0});
    Step();
    // Writes the line before switching off, and tells the phases apart because m also hears the
    // exit that it causes.
    World.SetTriggerHandler(m.Collider, [&](const TriggerEvent& e) {
        Log.Lines.push_back("m" + std::string(e.Phase == TriggerPhase::Enter ? "+" : "-") +
                            Log.NameOf(e.Other));
        if (e.Phase == TriggerPhase::Enter) World.SetColliderEnabled(m.Collider, false);
    });
    World.SetPosition(p1.Body, {10, 0});
    World.SetPosition(p2.Body, {-10, 0});
    Lines got = Step();
    ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
    // Cuts off "m+" and leaves the name of the shot that was served first.
    const std::string first = got[0].substr(2);
    // The first shot still gets its enter, although m went off in its own handler just before, and
    // m, which is off but alive, hears the exit. The second shot overlaps m as well but appears in
    // no line, neither on its own side nor on m's.
    EXPECT_EQ(got, (Lines{"m+" + first, first + "+m", "m-" + first, first + "-m"}));
}

TEST_F(Arena, TheOrderOfEventsIsTheSameOnEveryRun) {
    // Each run has its own world and log, and the positions follow from the loop counters alone,
    // so both runs get the same input.
    auto run = [] {
        PhysicsWorld world;
        TriggerLog log{world};
        for (int i = 0; i < 6; ++i) {
            BodyId b = world.CreateBody({.Position = {static_cast<float>(i) * 40.0f, 0}});
            log.Watch(world.AddCircle(b, 24, {}, {.IsTrigger = true}), "m" + std::to_string(i));
        }
        std::vector<BodyId> shots;
        for (int i = 0; i < 8; ++i) {
            BodyId b = world.CreateBody({.Type = BodyType::Kinematic, .Position = {0, 500}});
            log.Watch(world.AddCircle(b, 8, {}, {.IsTrigger = true}), "p" + std::to_string(i));
            shots.push_back(b);
        }
        for (int step = 0; step < 12; ++step) {
            // The shots jump along the row of monsters: for i 2 at step 8, 74 + 184 = 258 wraps to
            // x 18, which is inside both m0 and m1. Many pairs thus begin and end in one step,
            // where an unstable order would show.
            for (int i = 0; i < 8; ++i)
                world.SetPosition(shots[static_cast<std::size_t>(i)],
                                  {static_cast<float>((i * 37 + step * 23) % 240), 0});
            world.Step(DT);
        }
        return log.Lines;
    };
    Lines a = run();
    // Two empty lists would be equal as well, so the run has to produce events first.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, run());
}

TEST_F(Arena, APolygonInPiecesIsEnteredAndLeftOnce) {
    // An L shape is concave: it becomes several convex pieces, crossed one after another.
    const std::vector<Vec2> l = {{0, 0}, {200, 0}, {200, 50}, {50, 50}, {50, 200}, {0, 200}};
    BodyId zone = World.CreateBody({.Type = BodyType::Static, .Position = {}});
    Log.Watch(World.AddPolygon(zone, l, {}, {.IsTrigger = true}), "zone");
    BodyId walker = World.CreateBody({.Position = {-40, 25}});
    Log.Watch(World.AddCircle(walker, 5, {}), "w");
    Lines all;
    for (int i = 0; i < 40; ++i) {
        // 600 a second over 0.02 seconds is 12 units a step. 40 steps cover 480 units, from x -40
        // past the zone's end at 200.
        World.SetVelocity(walker, {600, 0});
        for (auto& line : Step())
            all.push_back(line);
    }
    // Confirms that the walker got through, so the single exit expected below belongs to leaving
    // the whole shape.
    EXPECT_GT(World.Position(walker).x, 260.0f);
    EXPECT_EQ(all, (Lines{"zone+w", "w+zone", "zone-w", "w-zone"}));
}

TEST_F(Arena, ReshapingAPolygonKeepsWhatStaysInside) {
    // A shrinking safe zone: who stays inside hears nothing, who is left out exits.
    auto square = [](float h) { return std::vector<Vec2>{{-h, -h}, {h, -h}, {h, h}, {-h, h}}; };
    BodyId zone = World.CreateBody({.Type = BodyType::Static, .Position = {}});
    ColliderId safe = Log.Watch(World.AddPolygon(zone, square(200), {}, {.IsTrigger = true}), "safe");
    for (auto [name, x] : {std::pair{"a", 0.0f}, std::pair{"b", 150.0f}}) {
        BodyId b = World.CreateBody({.Position = {x, 0}});
        Log.Watch(World.AddCircle(b, 5, {}), name);
    }
    // With radius 5 it begins at x 255: outside the first square and inside the one of 300 at the
    // end.
    BodyId c = World.CreateBody({.Position = {260, 0}});
    Log.Watch(World.AddCircle(c, 5, {}), "c");
    Lines got = Step();
    EXPECT_EQ(got.size(), 4u);
    EXPECT_TRUE(Has(got, "safe+a") && Has(got, "safe+b"));

    // b begins at x 145 and is left out at 100, then taken in again at 300. a at the centre is
    // inside throughout and must not be named again.
    World.SetPolygonPoints(safe, square(100));
    World.DeliverEvents();
    EXPECT_TRUE(Log.Take().empty()) << "nothing before the step";
    EXPECT_EQ(Step(), (Lines{"safe-b", "b-safe"}));
    World.SetPolygonPoints(safe, square(300));
    got = Step();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"b+safe", "c+safe", "safe+b", "safe+c"}));
}

TEST_F(Arena, ResizingACircleKeepsWhatStaysInside) {
    Monster("m", {100, 0});
    BodyId self = World.CreateBody({.Type = BodyType::Dynamic, .Position = {0, 0}});
    ColliderId range = Log.Watch(World.AddCircle(self, 50, {}, {.IsTrigger = true}), "range");
    EXPECT_TRUE(Step().empty());
    // Neither body moves and the centres are 100 apart. The reach is 24 + 50 = 74 at first, then
    // 174, which meets; at radius 120 it is 144, which still meets and so raises nothing.
    World.SetCircleRadius(range, 150);
    EXPECT_EQ(Step(), (Lines{"m+range", "range+m"}));
    World.SetCircleRadius(range, 120);
    EXPECT_TRUE(Step().empty());
    EXPECT_FLOAT_EQ(World.CircleRadius(range), 120.0f);
    World.SetCircleRadius(range, 50);
    EXPECT_EQ(Step(), (Lines{"m-range", "range-m"}));
}

TEST_F(Arena, DestroyingABodyReportsExitsToTheOtherSideOnly) {
    Thing m = Monster("m", {0, 0});
    Thing p = Shot("p", {5, 0});
    Step();
    std::uintptr_t otherData = 0;
    World.SetColliderUserData(m.Collider, 77);
    // Set after the first step, so the pair's enters went to the log's handler and are already
    // drained.
    World.SetTriggerHandler(p.Collider, [&](const TriggerEvent& e) {
        Log.Lines.push_back(e.Phase == TriggerPhase::Enter ? "p+" : "p-");
        otherData = e.OtherUserData;
    });
    World.DestroyBody(m.Body);
    EXPECT_FALSE(World.IsAlive(m.Collider));
    EXPECT_FALSE(World.IsAlive(m.Body));
    World.DeliverEvents();
    // m still has its handler from Watch, which would have written "m-p"; the missing line shows
    // that the destroyed side is not called.
    EXPECT_EQ(Log.Take(), (Lines{"p-"}));
    EXPECT_EQ(otherData, 77u) << "the exit still says whose collider left";
}

} // namespace

namespace {

// Box2D pairs fixtures only on different bodies, one of them dynamic; the game's layout
// (hurt boxes on dynamic unit bodies, kinematic proxies for moving sensors) relies on it.
TEST(PairingRules, OnlyPairsWithADynamicBodyMeetAndNeverOnOneBody) {
    struct Case {
        BodyType A, B;
        bool SameBody;
        bool Meet;
    };
    // The last row uses a dynamic body, so sharing it is the only reason left for not meeting.
    const Case cases[] = {
        {BodyType::Dynamic, BodyType::Kinematic, false, true},
        {BodyType::Dynamic, BodyType::Static, false, true},
        {BodyType::Dynamic, BodyType::Dynamic, false, true},
        {BodyType::Kinematic, BodyType::Kinematic, false, false},
        {BodyType::Kinematic, BodyType::Static, false, false},
        {BodyType::Dynamic, BodyType::Dynamic, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.A) << " " << int(c.B) << " same body " << c.SameBody);
        PhysicsWorld world;
        int events = 0;
        BodyId a = world.CreateBody({.Type = c.A, .Position = {}});
        // The centres are at most 5 apart with radii of 10, so the circles overlap in every row
        // and only the pairing rule decides.
        BodyId b = c.SameBody ? a : world.CreateBody({.Type = c.B, .Position = {5, 0}});
        ColliderId ca = world.AddCircle(a, 10, {}, {.IsTrigger = true});
        world.AddCircle(b, 10, {}, {.IsTrigger = true});
        // Only one side listens, so a pair that meets counts 1 and not 2.
        world.SetTriggerHandler(ca, [&](const TriggerEvent&) { ++events; });
        world.Step(0.02f);
        EXPECT_EQ(events, c.Meet ? 1 : 0);
    }
}

} // namespace
