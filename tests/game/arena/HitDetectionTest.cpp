/*
 * Runs the arena's hit path in a small scene: a hit box is laid over a unit's hurt box, frames are
 * advanced, and the tests read the hit action's count, the unit's health and its death callbacks.
 * Trees show how entries are counted and how a death stops further hits. The filter test calls the
 * unit's entry handler directly, so each refusal can be tried without physics. The last tests
 * cover two relays, one passing collider enter and exit to a listener, the other passing the end
 * of an animation state to an entity higher in the hierarchy.
 */
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/AnimatorController.h"
#include "game/arena/AnimationStateRelay.h"
#include "game/arena/HurtBox.h"
#include "game/arena/Neutral.h"
#include "game/arena/TriggerRelay.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

// Counts are kept per unit hit, not per box, so two boxes given CountHits add to the same number.
class HitDetection : public ArenaRig {
protected:
    // Counts the hits the unit receives through its hurt box.
    int Hits(Unit* u) {
        // Indexing the map creates a zero entry, so a unit that was never hit reads as 0.
        int& n = m_Hits[u];
        return n;
    }
    void CountHits(HitBox* box) {
        // The action captures the fixture, and assigning it takes the place of whatever action the
        // box had.
        box->OnHitSomeThins = [this](Unit* u) { ++m_Hits[u]; };
    }
    // Switches the box off and on within one frame: the overlap is entered again.
    void Rearm(HitBox* box) {
        box->DisableCollider();
        box->EnableCollider();
        // The new overlap is only reported once frames have run, so callers can check the count
        // right after Rearm.
        Frames(2);
    }

private:
    std::map<Unit*, int> m_Hits;
};

// Damage alone cannot explain this death: each hit takes 1 of the tree's 1000 health, so eight
// hits would leave 992. What fells it is the number of hits, and leaving and entering again is
// what makes another hit.
TEST_F(HitDetection, ABoxRestingInAHurtBoxHitsOnceAndEachReArmHitsAgainUntilTheTreeFalls) {
    std::vector<std::pair<Unit*, Unit*>> deaths;
    Neutral* tree = Spawn<Neutral>(TREE, {100, 100});
    ASSERT_NE(tree, nullptr);
    tree->AddUnitDead([&](Unit* dead, Unit* killer) { deaths.emplace_back(dead, killer); });
    HitBox* box = MakeHitBox({110, 100});
    CountHits(box);

    // Thirty frames of unbroken overlap would raise the count if hits came per step instead of per
    // entry.
    Frames(30);
    EXPECT_EQ(Hits(tree), 1) << "staying inside is one entry";
    EXPECT_EQ(tree->m_CurrentNumberOfHits, 1);
    EXPECT_EQ(tree->CurrentStats.health, 999);

    // With the hit above, this brings the tree to seven hits, the last count at which it must
    // still stand.
    for (int entry = 2; entry <= 7; ++entry) {
        Rearm(box);
        EXPECT_EQ(Hits(tree), entry);
        EXPECT_FALSE(tree->IsDead) << "entry " << entry;
    }
    Rearm(box);
    EXPECT_EQ(Hits(tree), 8);
    EXPECT_TRUE(tree->IsDead) << "the eighth damaging hit fells it whatever its health";
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].first, tree);
    EXPECT_EQ(deaths[0].second, nullptr) << "a tree's own count names no killer";

    Rearm(box);
    EXPECT_EQ(Hits(tree), 8) << "a dead tree's hurt box is off";
    EXPECT_EQ(deaths.size(), 1u);
}

TEST_F(HitDetection, OneShotTreesFellOnTheFirstEntry) {
    // With this effect at 1, a single entry does what otherwise takes eight.
    Local->Effects.SetInt(EffectKey::one_shot_trees, 1);
    Neutral* tree = Spawn<Neutral>(TREE, {-300, 0});
    HitBox* box = MakeHitBox({-300, 20});
    CountHits(box);
    Frames(3);
    EXPECT_EQ(Hits(tree), 1);
    EXPECT_TRUE(tree->IsDead);
}

// The boxes wait 500 units away while the scene settles, then all colliders are moved between two
// frames so that their overlaps begin together.
TEST_F(HitDetection, TwoBoxesEnteringInOneStepAreTwoHitsAndOtherCollidersNone) {
    Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
    HitBox* a = MakeHitBox({500, 0}, 3);
    HitBox* b = MakeHitBox({-500, 0}, 4);
    CountHits(a);
    CountHits(b);
    // A plain trigger on a weapon layer, with no hit box.
    zv::GameObject* stray = zv::GameObject::Create("Stray");
    // Sitting on a weapon layer, it shows that an overlap from such a layer is not enough: a hit
    // needs the HitBox component.
    stray->SetLayer(zv::Physics2D::NameToLayer("Player_Weapon"));
    stray->GetTransform().SetPosition({0, 500, 0});
    stray->AddComponent<zv::CircleCollider2D>(10.0f)->SetIsTrigger(true);
    Frames(3);
    ASSERT_EQ(Hits(tree), 0);

    a->GetTransform().SetPosition({10, 0, 0});
    b->GetTransform().SetPosition({-10, 0, 0});
    stray->GetTransform().SetPosition({0, 10, 0});
    Frames(2);
    EXPECT_EQ(Hits(tree), 2);
    EXPECT_EQ(tree->m_CurrentNumberOfHits, 2);
    // Unequal damages show that each box applied its own value once: 1000 - 3 - 4 leaves 993.
    EXPECT_EQ(tree->CurrentStats.health, 1000 - 3 - 4);
    EXPECT_EQ(Flow.FloatingTexts.size(), 2u) << "the stray collider is no hit";
}

// Both overlaps begin together, but the first kills. The second must then neither run its hit
// action nor raise a second death.
TEST_F(HitDetection, ATreeFelledByTheFirstOfTwoBoxesDiesOnce) {
    Local->Effects.SetInt(EffectKey::one_shot_trees, 1);
    Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
    int deaths = 0;
    tree->AddUnitDead([&](Unit*, Unit*) { ++deaths; });
    HitBox* a = MakeHitBox({500, 0});
    HitBox* b = MakeHitBox({-500, 0});
    CountHits(a);
    CountHits(b);
    Frames(2);
    a->GetTransform().SetPosition({10, 0, 0});
    b->GetTransform().SetPosition({-10, 0, 0});
    Frames(2);
    EXPECT_TRUE(tree->IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Hits(tree), 1) << "the hurt box went off with the first hit";
}

TEST_F(HitDetection, AHitBoxSkipsInactiveIgnoredAndOwnUnitsButNotForStructures) {
    Unit* dummy = Spawn(DUMMY, {0, 0});
    HitBox* box = MakeHitBox({0, 0}, 1, 10, "Enemy_Weapon");
    int actions = 0;
    box->OnHitSomeThins = [&](Unit*) { ++actions; };

    // Arrange changes the hitting baseline set in the loop, and Hits says whether the box's action
    // must still run.
    struct Case {
        const char* What;
        std::function<void()> Arrange;
        bool Hits;
    };
    const Case cases[] = {
        {"inactive", [&] { box->Active = false; }, false},
        {"ignored", [&] { box->AddIgnoredObject(dummy); }, false},
        {"own unit", [&] { box->From = dummy; }, false},
        {"own unit, structure",
         [&] {
             box->From = dummy;
             box->IsFromStructure = true;
         },
         true},
        {"no damage", [&] { box->Deals_damage = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Every field an Arrange may touch is put back first, so no case depends on the one before
        // it.
        box->Active = true;
        box->IgnoredObjects.clear();
        box->From = nullptr;
        box->IsFromStructure = false;
        box->Deals_damage = true;
        dummy->CurrentStats.health = 20;
        actions = 0;
        c.Arrange();
        dummy->OnHurtBoxAreaEntered(*box);
        EXPECT_EQ(actions, c.Hits ? 1 : 0) << "the hit action runs for every hit, damaging or not";
        const bool damaging = c.Hits && box->Deals_damage;
        // The box deals 1, so a damaging hit takes 20 to 19. The "no damage" case runs the action
        // yet stays at 20.
        EXPECT_EQ(dummy->CurrentStats.health, damaging ? 19 : 20);
    }
}

TEST_F(HitDetection, SetListsAreCopiesTheCallerKeeps) {
    Unit* dummy = Spawn(DUMMY, {0, 0});
    HitBox* box = MakeHitBox({300, 300});
    std::vector<Unit*> mine = {dummy};
    box->SetIgnoredObjects(mine);
    mine.clear();
    EXPECT_TRUE(box->Ignores(dummy)) << "emptying the caller's list leaves the box's copy";
    // The list now holds only a null entry. Setting it must replace the box's earlier list, not
    // add to it, so the dummy is no longer ignored.
    mine.push_back(nullptr);
    box->SetIgnoredObjects(mine);
    EXPECT_FALSE(box->Ignores(dummy));
}

TEST_F(HitDetection, TriggerRelayHasOneListenerEachWay) {
    zv::GameObject* area = zv::GameObject::Create("Area");
    area->SetLayer(zv::Physics2D::NameToLayer("Player_Weapon"));
    area->AddComponent<zv::CircleCollider2D>(50.0f)->SetIsTrigger(true);
    TriggerRelay* relay = area->AddComponent<TriggerRelay>();
    ASSERT_NE(relay->Collider(), nullptr);
    std::vector<std::string> log;
    // Names the unit a collider belongs to.
    auto who = [](zv::Collider2D* c) {
        // The unit is looked up through the parents, since a collider may sit on a child object of
        // its unit.
        Unit* u = c ? c->Owner().GetComponentInParent<Unit>() : nullptr;
        return u ? u->Owner().Name() : std::string("?");
    };
    ListenerToken first = relay->AddTriggerEnterListener([&](zv::Collider2D*) { log.push_back("first"); });
    ListenerToken second =
        relay->AddTriggerEnterListener([&](zv::Collider2D* c) { log.push_back("second+" + who(c)); });
    relay->AddTriggerExitListener([&](zv::Collider2D* c) { log.push_back("exit-" + who(c)); });
    // This token belongs to a listener already replaced, so removing it must leave the second one
    // in place.
    relay->RemoveTriggerEnterListener(first);

    Unit* dummy = Spawn(DUMMY, {0, 0});
    dummy->Owner().SetName("dummy");
    Frames(3);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "second+dummy") << "the second listener replaced the first, which is gone";

    log.clear();
    // Switching the collider off while the dummy is inside counts as leaving, so the exit listener
    // hears it without any movement.
    relay->SetColliderState(false);
    Frames(1);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "exit-dummy");

    relay->RemoveTriggerEnterListener(second);
    log.clear();
    relay->SetColliderState(true);
    Frames(2);
    EXPECT_TRUE(log.empty()) << "no enter listener left";
}

// An entity that writes down the animation ends it hears.
class Turret : public Entity {
public:
    std::vector<std::string> Finished;
    void OnAnimationFinished(std::string_view name) override { Finished.emplace_back(name); }
};

TEST_F(HitDetection, AnimationStateRelayReportsItsAuthoredNameWhenItsStateEnds) {
    // Idle loops until "Fire"; Shoot lasts 0.1 seconds and goes back to Idle without a trigger.
    auto controller = zv::AnimatorController::FromText(
        R"({"default": "Idle", "states": [
              {"name": "Idle", "duration": 1, "loop": true, "transitions": [{"trigger": "Fire", "to": "Shoot"}]},
              {"name": "Shoot", "duration": 0.1, "transitions": [{"to": "Idle"}]}]})",
        "turret");
    ASSERT_NE(controller, nullptr);
    zv::GameObject* root = zv::GameObject::Create("Turret");
    Turret* turret = root->AddComponent<Turret>();
    zv::GameObject* body = zv::GameObject::Create("Body");
    // The relays sit on this child and the entity on the root, so a report has to travel up the
    // hierarchy.
    body->GetTransform().SetParent(&root->GetTransform(), false);
    auto* animator = body->AddComponent<zv::AnimatorComponent>(controller);
    auto* shoot = body->AddComponent<AnimationStateRelay>();
    shoot->StateName = "Shoot";
    auto* idle = body->AddComponent<AnimationStateRelay>();
    idle->StateName = "Idle";
    idle->ExitStateName = "IdleOver";

    Frames(2);
    EXPECT_TRUE(turret->Finished.empty());
    animator->GetAnimator().SetTrigger("Fire");
    // Enough frames for both ends: Idle is left on the trigger, then Shoot runs out. Idle is
    // entered again but not left, so it reports once.
    Frames(20);
    EXPECT_EQ(turret->Finished, (std::vector<std::string>{"IdleOver", "Death"}))
        << "the relay on Shoot reports its default name, not the state's";
}

} // namespace
