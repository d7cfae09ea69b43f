/*
 * Runs the physics components on real game objects and checks what game code sees of them:
 * transforms moved by bodies, trigger callbacks, layer filtering, child colliders and polygon
 * queries. Recorder components turn each callback into a short line in the fixture's log. The
 * fixture's Step() advances physics once and hands over the lines gathered so far, leaving the log
 * empty, so an expectation normally covers a single step. The order of the lines is part of what
 * is checked.
 */
#include <gtest/gtest.h>

#include "engine/app/MainLoop.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerReceiver2D.h"
#include "tests/support/EngineTest.h"

using namespace zv;
using Lines = std::vector<std::string>;

namespace {

// Seconds per step where a test steps the physics directly; 50 steps make one second.
constexpr float DT = 0.02f;

// Writes "<object>+<other object>" / "<object>-<other object or gone>" into a shared log.
class Recorder : public Component, public TriggerReceiver2D {
public:
    // The log is held by reference and shared by several recorders, which is how the order of
    // callbacks across objects becomes visible. It must outlive the component.
    explicit Recorder(Lines& log) : m_Log(log) {}
    // Optional hook, run after the enter line is written, so the line is kept even when the hook
    // destroys the other object.
    std::function<void(Collider2D*)> OnEnter;
    void OnTriggerEnter2D(Collider2D*, Collider2D* other) override {
        m_Log.push_back(Owner().Name() + "+" + other->Owner().Name());
        if (OnEnter) OnEnter(other);
    }
    // The other collider is null when its object was destroyed, so it must be tested before its
    // owner is asked for a name.
    void OnTriggerExit2D(Collider2D*, Collider2D* other) override {
        m_Log.push_back(Owner().Name() + "-" + (other ? other->Owner().Name() : "gone"));
    }

private:
    Lines& m_Log;
};

class PhysicsComponents : public zv::test::EngineTest {
protected:
    Lines log;

    void SetUp() override {
        EngineTest::SetUp();
        // Monsters meet shots and other monsters, and Default meets itself. Ghost appears nowhere
        // in the matrix, so it meets nothing.
        ASSERT_TRUE(Physics2D::LoadLayers(R"({"layers": ["Default", "Monster", "Shot", "Ghost"],
                                              "matrix": {"Monster": ["Shot", "Monster"], "Default": ["Default"]}})"));
    }

    GameObject* Monster(const char* name, Vec2 at) {
        GameObject* m = GameObject::Create(name);
        m->SetLayer(Physics2D::NameToLayer("Monster"));
        m->GetTransform().SetPosition({at, 0});
        m->AddComponent<Rigidbody2D>();
        m->AddComponent<CircleCollider2D>(24.0f)->SetIsTrigger(true);
        m->AddComponent<Recorder>(log);
        return m;
    }
    // Has no Rigidbody2D, unlike Monster. The query flag chooses between two ways of detecting the
    // trigger, and the world is asked at once whether it took the choice.
    GameObject* Shot(const char* name, Vec2 at, bool query) {
        GameObject* s = GameObject::Create(name);
        s->SetLayer(Physics2D::NameToLayer("Shot"));
        s->GetTransform().SetPosition({at, 0});
        auto* c = s->AddComponent<CircleCollider2D>(8.0f);
        c->SetIsTrigger(true);
        c->SetUseQuery(query);
        EXPECT_EQ(Physics2D::World().IsQueryTrigger(c->Id()), query);
        s->AddComponent<Recorder>(log);
        return s;
    }
    // Swapping also returns lines logged before this step, so a test that expects silence in
    // between has to look at the log first.
    Lines Step() {
        Physics2D::Step(DT);
        Lines out;
        out.swap(log);
        return out;
    }
};

TEST_F(PhysicsComponents, DynamicBodiesMoveTheirTransformsInTheMainLoopsFixedSteps) {
    Physics2D::Install();
    Physics2D::Install(); // once is enough
    GameObject* runner = GameObject::Create("runner");
    auto* rb = runner->AddComponent<Rigidbody2D>();
    runner->AddComponent<CircleCollider2D>(20.0f);
    // Sixty frames of 1/60 s make one second. A 0.02 s step at 600 units per second covers 12
    // units, so the tolerance of 12.5 allows for one step more or fewer at the end.
    for (int i = 0; i < 60; ++i) {
        rb->SetVelocity({600, 0});
        MainLoop::Frame(1.0f / 60.0f);
    }
    // One second of fixed steps at 600 units per second, whatever the frame rate.
    EXPECT_NEAR(runner->GetTransform().Position().x, 600.0f, 12.5f);
    EXPECT_NEAR(rb->Velocity().x, 600.0f, 1e-2f);

    // Moving the transform of a dynamic body teleports it.
    runner->GetTransform().SetPosition({0, -50, 3});
    // Without clearing the velocity the body would drift away from the place it was just moved to.
    rb->SetVelocity({});
    // Three frames add up to 50 ms, more than one 20 ms step, whatever time was left over before.
    for (int i = 0; i < 3; ++i)
        MainLoop::Frame(1.0f / 60.0f); // at least one fixed step
    EXPECT_NEAR(rb->Position().y, -50.0f, 1e-3f);
    EXPECT_EQ(runner->GetTransform().Position().z, 3.0f) << "depth is the game's, not the physics'";
}

TEST_F(PhysicsComponents, TriggerEventsReachTheComponentsAndFollowTheObjectsActiveState) {
    // Both kinds of trigger must give the same events in the same order, so a single script runs
    // for each.
    for (bool query : {false, true}) {
        SCOPED_TRACE(query ? "query trigger" : "trigger body");
        GameObject* m = Monster("m", {0, 0});
        GameObject* p = Shot("p", {300, 0}, query);
        // The radii are 24 and 8, so the circles touch below a distance of 32: at 300 they are
        // apart, at 10 they overlap.
        EXPECT_TRUE(Step().empty());
        p->GetTransform().SetPosition({10, 0, 0});
        EXPECT_EQ(Step(), (Lines{"m+p", "p+m"}));
        // An overlap that lasts is reported once, not on every step.
        EXPECT_TRUE(Step().empty());

        p->SetActive(false);
        EXPECT_TRUE(log.empty()) << "exits wait for the step";
        EXPECT_EQ(Step(), (Lines{"m-p", "p-m"}));
        // The circles still overlap, so switching the object back on counts as a fresh entry.
        p->SetActive(true);
        EXPECT_EQ(Step(), (Lines{"m+p", "p+m"})) << "re-armed";

        // Switching only the collider component off works the same way.
        p->GetComponent<CircleCollider2D>()->SetEnabled(false);
        EXPECT_EQ(Step(), (Lines{"m-p", "p-m"}));
        p->GetComponent<CircleCollider2D>()->SetEnabled(true);
        EXPECT_EQ(Step(), (Lines{"m+p", "p+m"}));

        GameObject::DestroyImmediate(m);
        // The destroyed object hears nothing itself; the survivor gets its exit with a null
        // collider.
        EXPECT_EQ(Step(), (Lines{"p-gone"}));
        GameObject::DestroyImmediate(p);
        EXPECT_TRUE(Step().empty());
    }
}

TEST_F(PhysicsComponents, AReceiverMayDestroyTheOtherObjectAndSpawnNewOnes) {
    // The monster's hurt box takes the hit, destroys the shot at once and leaves an explosion.
    GameObject* m = Monster("m", {0, 0});
    GameObject* p = Shot("p", {300, 0}, true);
    m->GetComponent<Recorder>()->OnEnter = [&](Collider2D* other) {
        // Destroys the object in the middle of event delivery, before it has had its own enter
        // callback. That is why "p+m" is missing below.
        GameObject::DestroyImmediate(&other->Owner());
        GameObject* boom = GameObject::Create("boom");
        boom->SetLayer(Physics2D::NameToLayer("Shot"));
        boom->AddComponent<CircleCollider2D>(40.0f)->SetIsTrigger(true);
        boom->AddComponent<Recorder>(log);
    };
    p->GetTransform().SetPosition({10, 0, 0});
    EXPECT_EQ(Step(), (Lines{"m+p", "m-gone"})) << "the destroyed shot hears nothing more";
    // The hook is removed first, or the next step would destroy the explosion and spawn another.
    // The explosion was created during the last step's callbacks, so its contact is reported in
    // this one.
    m->GetComponent<Recorder>()->OnEnter = nullptr;
    EXPECT_EQ(Step(), (Lines{"m+boom", "boom+m"}))
        << "its own kinematic body meets the monster's dynamic one";
}

TEST_F(PhysicsComponents, TheObjectsLayerFiltersAndAChangeActsAtTheNextStep) {
    Monster("m", {0, 0});
    GameObject* p = Shot("p", {5, 0}, false);
    // The circles are 5 apart and overlap from the start, so the layer alone keeps them silent.
    p->SetLayer(Physics2D::NameToLayer("Ghost"));
    EXPECT_TRUE(Step().empty());
    p->SetLayer(Physics2D::NameToLayer("Shot"));
    EXPECT_EQ(Step(), (Lines{"m+p", "p+m"}));
    EXPECT_EQ(Physics2D::NameToLayer("Nope"), -1);
}

TEST_F(PhysicsComponents, AChildColliderRidesOnItsParentsBody) {
    GameObject* player = GameObject::Create("player");
    auto* rb = player->AddComponent<Rigidbody2D>();
    player->AddComponent<Recorder>(log);
    GameObject* pickup = GameObject::Create("pickup");
    pickup->GetTransform().SetParent(&player->GetTransform());
    pickup->GetTransform().SetLocalPosition({0, 40, 0});
    pickup->GetTransform().SetLocalScale({2, 2, 1});
    auto* area = pickup->AddComponent<CircleCollider2D>(10.0f);
    area->SetIsTrigger(true);
    pickup->AddComponent<Recorder>(log);
    EXPECT_EQ(area->AttachedRigidbody(), rb);
    // The local radius of 10 is doubled by the scale, which gives a width of 40. The local offset
    // of 40 is not scaled, as the scale is the child's own.
    Rect r = area->Bounds();
    EXPECT_NEAR(r.w, 40.0f, 0.1f) << "the radius is scaled by the transform";
    EXPECT_NEAR(r.y + r.h / 2, 40.0f, 0.1f);

    GameObject* loot = GameObject::Create("loot");
    loot->AddComponent<BoxCollider2D>(Vec2{10, 10});
    loot->GetTransform().SetPosition({100, 140, 0});
    EXPECT_TRUE(Step().empty());

    // The player walks under the loot; the area on its child follows the body.
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.02 s at 500 units per second move the player by 100 on both axes. The
        // child, 40 above it, ends at (100, 140), right on the loot.
        rb->SetVelocity({500, 500});
        // Steps the physics directly, so that the lines of all ten steps stay in the log.
        Physics2D::Step(DT);
    }
    EXPECT_NEAR(pickup->GetTransform().Position().x, 100.0f, 0.5f);
    EXPECT_EQ(log, (Lines{"pickup+loot", "player+loot"})) << "the body's object hears its colliders too";
}

TEST_F(PhysicsComponents, PolygonBorderDistanceInWorldCoordinates) {
    GameObject* zone = GameObject::Create("zone");
    zone->GetTransform().SetPosition({1000, 0, 0});
    auto* poly = zone->AddComponent<PolygonCollider2D>(
        std::vector<Vec2>{{-100, -100}, {100, -100}, {100, 100}, {-100, 100}});
    poly->SetIsTrigger(true);
    // In the zone's own coordinates the point is (90, 20). The nearest edge is the right one at x
    // = 100, 10 away, and the normal points outward through it.
    BorderDistance d = poly->DistanceToBorder({1090, 20});
    EXPECT_NEAR(d.Distance, 10.0f, 1e-3f);
    EXPECT_NEAR(d.Normal.x, 1.0f, 1e-3f);
    EXPECT_TRUE(poly->ContainsPoint({1090, 20}));
    EXPECT_FALSE(poly->ContainsPoint({0, 0}));

    // Its own kinematic body follows the transform at the next step.
    zone->GetTransform().SetPosition({0, 0, 0});
    // The body takes over the new transform in a step, so the queries below need one first.
    Physics2D::Step(DT);
    EXPECT_TRUE(poly->ContainsPoint({0, 0}));
    std::vector<Collider2D*> hits;
    EXPECT_EQ(Physics2D::OverlapPoint({50, 50}, hits), 1u);
    EXPECT_EQ(hits[0], poly);

    // New points act at once, without a step. The point (50, 50) lies far outside the small
    // triangle, although the old square held it.
    poly->SetPoints({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_FALSE(poly->ContainsPoint({50, 50}));
    EXPECT_EQ(Physics2D::OverlapPoint({50, 50}, hits), 0u);
}

} // namespace
