/*
 * Checks the path from Die to a unit that is switched off and can be used again. Die calls the
 * dead listeners at once and starts the death animation; later the dead actions run and the object
 * is made inactive, and Init brings the unit back with its listeners and actions still attached.
 * The other tests cover the listener list itself: its order, changes made while it is being
 * called, and entries whose owner has been destroyed.
 */
#include "engine/anim/Armature.h"
#include "game/arena/Neutral.h"
#include "tests/game/arena/ArenaRig.h"

namespace {

class Death : public ArenaRig {};

TEST_F(Death, TheDeathAnimationRunsTheDeadActionsOnceThenSwitchesTheUnitOff) {
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice ? "Die asked twice" : "Die asked once");
        Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
        std::vector<std::string> log;
        tree->AddUnitDead([&](Unit*, Unit*) { log.push_back("listener"); });
        tree->AddDeadAction([&](Unit* u) {
            log.push_back("dead action");
            EXPECT_TRUE(u->Owner().ActiveSelf()) << "the actions run before the object is switched off";
        });
        tree->Die(nullptr, {}, false);
        if (twice) tree->Die(nullptr, {3, 4}, true);
        EXPECT_EQ(tree->SkeletonAniamtion->LastAnimationName(), "Die");
        EXPECT_EQ(tree->m_KnockbackVector, (zv::Vec2{})) << "a second Die changes nothing";

        EXPECT_TRUE(FramesUntil([&] { return !tree->Owner().ActiveSelf(); }, 120));
        // Sixty more frames, about a second, give a repeated action time to show up in the log.
        Frames(60);
        EXPECT_EQ(log, (std::vector<std::string>{"listener", "dead action"}));
        EXPECT_FALSE(tree->CanMove);

        // Back from the pool it lives again and can die again.
        log.clear();
        tree->Init();
        EXPECT_TRUE(tree->Owner().ActiveSelf());
        EXPECT_FALSE(tree->IsDead);
        tree->Die(nullptr, {}, false);
        EXPECT_TRUE(FramesUntil([&] { return !tree->Owner().ActiveSelf(); }, 120));
        EXPECT_EQ(log, (std::vector<std::string>{"listener", "dead action"}));
    }
}

TEST_F(Death, ListenersRunLastAddedFirstOverASnapshot) {
    Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
    std::vector<std::string> log;
    ListenerToken a, b, c;
    a = tree->AddUnitDead([&](Unit*, Unit*) { log.push_back("a"); });
    // The token b is captured by reference because it is assigned only after AddUnitDead returns;
    // a copy would hold the value from before.
    b = tree->AddUnitDead([&](Unit* u, Unit*) {
        log.push_back("b");
        u->RemoveUnitDead(b); // removes itself
        u->RemoveUnitDead(a); // and one not reached yet
        u->AddUnitDead([&](Unit*, Unit*) { log.push_back("late"); });
    });
    c = tree->AddUnitDead([&](Unit*, Unit*) { log.push_back("c"); });
    tree->RemoveUnitDead(c);
    tree->AddUnitDead([&](Unit*, Unit*) { log.push_back("d"); });
    tree->Die(nullptr, {}, false);
    // Newest first, the order would be d, b, a. When b runs it removes a, which is then skipped,
    // and the late listener is not in the snapshot, so this death does not reach it.
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b"}));
    EXPECT_EQ(tree->m_UnitDeadList.Count(), 2u) << "d and the late one remain";
}

// Stands for a weapon or a turret that watches the monsters in its range.
class Watcher : public zv::Component {
public:
    std::vector<Unit*> Seen;
    void Watch(Unit* u) {
        // Passing this as the owner ties the entry to the component's life. The lambda holds a raw
        // pointer, so without the owner it could be called on a destroyed watcher.
        u->AddUnitDead([this](Unit* dead, Unit*) { Seen.push_back(dead); }, this);
    }
};

TEST_F(Death, AWatcherDestroyedBeforeTheMonsterItWatchedIsNeverReached) {
    Neutral* tree = Spawn<Neutral>(TREE, {0, 0});
    zv::GameObject* weapon = zv::GameObject::Create("Weapon");
    Watcher* gone = weapon->AddComponent<Watcher>();
    Watcher* stays = zv::GameObject::Create("Turret")->AddComponent<Watcher>();
    gone->Watch(tree);
    stays->Watch(tree);
    EXPECT_EQ(tree->m_UnitDeadList.Count(), 2u);

    zv::GameObject::Destroy(weapon);
    Frames(1);
    EXPECT_EQ(tree->m_UnitDeadList.Count(), 1u) << "a listener whose owner is gone no longer counts";

    HitBox* box = MakeHitBox({0, 10});
    // This is more than the tree's 1000 health, and the box lies close enough to hit by itself
    // within the three frames, so the kill needs no direct call to Die.
    box->Damage = 5000;
    Frames(3);
    EXPECT_TRUE(tree->IsDead);
    EXPECT_EQ(stays->Seen, (std::vector<Unit*>{tree}));
}

} // namespace
