/*
 * Checks how objects, components, references, transforms and timed work behave across frames and
 * destruction. The lifecycle tests attach Recorder components that write into the fixture's log,
 * advance the world with Frame or Frames, and compare the whole log, so a missing, extra or
 * misplaced hook call fails the same comparison. Clearing the log before a step leaves only that
 * step's calls in it. Enabling, reparenting and DestroyImmediate act at once, whereas Start, the
 * per-frame hooks and Destroy need a frame to pass.
 */
#include <gtest/gtest.h>

#include "ObjectsFixture.h"
#include "engine/core/ComponentHooks.h"
#include "engine/core/Ref.h"

namespace zv::test {
namespace {

using Log_ = std::vector<std::string>;

class GameObjectTest : public ObjectsTest {};

TEST_F(GameObjectTest, LifecycleRunsInOrderAndStartPrecedesTheFirstFrame) {
    GameObject* obj = GameObject::Create("A");
    // The mask limits the recorder to Update; with its default mask, fixed and late entries could
    // join the log and break the exact comparisons.
    obj->AddComponent<Recorder>(log, "a", true, HookUpdate);
    // Awake and OnEnable run inside AddComponent; Start waits for the next frame.
    EXPECT_EQ(log, (Log_{"a.Awake", "a.OnEnable"}));

    Frames(2);
    EXPECT_EQ(log, (Log_{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));

    log.clear();
    GameObject::DestroyImmediate(obj);
    EXPECT_EQ(log, (Log_{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(GameObjectTest, ComponentAddedDisabledIsCreatedButNotEnabledOrStarted) {
    GameObject* obj = GameObject::Create();
    // The Recorder constructor applies the false flag before Awake runs, so there is no moment at
    // which the component is enabled and no OnEnable or OnDisable pair shows up.
    auto* c = obj->AddComponent<Recorder>(log, "d", false, HookUpdate);
    EXPECT_EQ(log, (Log_{"d.Awake"}));
    Frames(2);
    EXPECT_EQ(log, (Log_{"d.Awake"}));

    // First enabling: OnEnable now, Start before its first Update.
    c->SetEnabled(true);
    Frame();
    EXPECT_EQ(log, (Log_{"d.Awake", "d.OnEnable", "d.Start", "d.Update"}));

    // Start runs once only, across disable / enable.
    log.clear();
    c->SetEnabled(false);
    Frame();
    c->SetEnabled(true);
    Frame();
    EXPECT_EQ(log, (Log_{"d.OnDisable", "d.OnEnable", "d.Update"}));

    // Destroying a disabled component runs OnDestroy without OnDisable.
    log.clear();
    c->SetEnabled(false);
    // The second clear drops the OnDisable written by the line above, so the next comparison sees
    // the destruction alone.
    log.clear();
    // Destroying a component leaves its object in place, with an empty component list.
    GameObject::DestroyImmediate(c);
    EXPECT_EQ(log, (Log_{"d.OnDestroy"}));
    EXPECT_EQ(obj->ComponentCount(), 0u);
}

TEST_F(GameObjectTest, InactiveObjectsGetNoStartOrHooksAndDeactivationReachesChildren) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    // The component is added under an inactive parent: Awake still runs, but OnEnable and Start
    // are held back until the whole chain of parents is active. The child's own flag stays true
    // throughout, which is why ActiveSelf and ActiveInHierarchy differ here.
    child->AddComponent<Recorder>(log, "c", true, HookUpdate);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Frames(2);
    EXPECT_EQ(log, (Log_{"c.Awake"}));

    parent->SetActive(true);
    Frame();
    EXPECT_EQ(log, (Log_{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));

    log.clear();
    parent->SetActive(false);
    Frame();
    EXPECT_EQ(log, (Log_{"c.OnDisable"}));

    // Moving the child out from under the inactive parent activates it.
    log.clear();
    child->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(log, (Log_{"c.OnEnable"}));
}

TEST_F(GameObjectTest, ObjectDeactivatingItselfInAwakeIsNeverStarted) {
    // Deactivating the owner inside Awake comes before the component has been enabled or queued
    // for its first frame. Both counters must therefore stay at zero over three frames.
    struct SelfHiding : Component {
        int Starts = 0, Updates = 0;
        unsigned Hooks() const override { return HookUpdate; }
        void Awake() override { Owner().SetActive(false); }
        void Start() override { ++Starts; }
        void Update() override { ++Updates; }
    };
    auto* c = GameObject::Create()->AddComponent<SelfHiding>();
    Frames(3);
    EXPECT_EQ(c->Starts, 0);
    EXPECT_EQ(c->Updates, 0);
    EXPECT_FALSE(c->IsActiveAndEnabled());
}

TEST_F(GameObjectTest, RefsReadMissingOnceDestroyedEvenWhenTheSlotIsReused) {
    GameObject* a = GameObject::Create("a");
    auto* comp = a->AddComponent<Component>();
    Ref<GameObject> ra(a);
    Ref<Component> rc(comp);
    Ref<GameObject> none;
    EXPECT_TRUE(ra);
    EXPECT_EQ(rc.Get(), comp);
    EXPECT_FALSE(none);

    // Destroying the object takes its component along, so the reference to the component must read
    // missing too, though only the object was named.
    GameObject::DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    EXPECT_EQ(ra.Get(), nullptr);
    EXPECT_TRUE(ra == nullptr);

    // A new object may reuse the freed slot; the old reference still reads missing.
    GameObject* b = GameObject::Create("b");
    Ref<GameObject> rb(b);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
    // Were references compared by slot alone, this would be true whenever b took the place of a.
    EXPECT_FALSE(ra == rb);
}

TEST_F(GameObjectTest, DestroyWaitsForTheEndOfTheFrame) {
    struct Killer : Component {
        GameObject* Victim = nullptr;
        bool VictimAliveAfterDestroy = false;
        unsigned Hooks() const override { return HookUpdate; }
        void Update() override {
            if (!Victim) return;
            // The reference is taken before Destroy and read right after it, while Update is still
            // running; it shows that the victim outlives the call itself.
            Ref<GameObject> r(Victim);
            GameObject::Destroy(Victim);
            GameObject::Destroy(Victim); // twice: still one destruction
            VictimAliveAfterDestroy = bool(r);
            Victim = nullptr;
        }
    };
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>(log, "v", true, HookLateUpdate);
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&victim->GetTransform());
    // A component with no per-frame hooks still gets OnDisable and OnDestroy, so the child's
    // teardown is visible without extra frame entries.
    child->AddComponent<Recorder>(log, "c", true, HookNone);
    Ref<GameObject> rv(victim), rc(child);
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    // This frame uses up the pending starts while Victim is still null, so the next frame holds
    // only the kill and what follows from it.
    Frame(); // starts
    log.clear();

    killer->Victim = victim;
    Frame();
    EXPECT_TRUE(killer->VictimAliveAfterDestroy);
    // The late hook still ran this frame; the destruction came after it, parent's
    // components first, disables before destroys.
    EXPECT_EQ(log, (Log_{"v.LateUpdate", "v.OnDisable", "c.OnDisable", "v.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(rv);
    EXPECT_FALSE(rc);
    // The killer is the one root left; the child went with its parent instead of moving up to the
    // scene root.
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 1u);
}

TEST_F(GameObjectTest, HooksRunInCreationOrderAndReEnablingKeepsThePlace) {
    std::vector<Recorder*> r;
    for (const char* tag : {"1", "2", "3"})
        r.push_back(GameObject::Create()->AddComponent<Recorder>(log, tag, true, HookUpdate));
    Frame();
    r[0]->SetEnabled(false);
    // A full frame passes while the first recorder is off, so its return is a real re-entry into
    // the walk. If enabling appended to the end, the order would read 2, 3, 1.
    Frame();
    r[0]->SetEnabled(true);
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log_{"1.Update", "2.Update", "3.Update"}));
    // Only the declared hook lists hold the component.
    EXPECT_EQ(ComponentHooks::Count(0), 3u);
    // The recorders declared only the Update hook, so list 0 holds all three and the other two
    // stay empty.
    EXPECT_EQ(ComponentHooks::Count(1), 0u);
    EXPECT_EQ(ComponentHooks::Count(2), 0u);
}

TEST_F(GameObjectTest, HooksMayDestroyDisableAndEnableOthersDuringTheWalk) {
    // Changes three other components from inside its own Update. Each pointer is cleared through
    // std::exchange before its target is touched, so every action happens once and the following
    // frame shows only the result.
    struct Meddler : Component {
        std::vector<std::string>* Log = nullptr;
        GameObject* Kill = nullptr;
        Component* Disable = nullptr;
        Component* Enable = nullptr;
        unsigned Hooks() const override { return HookUpdate; }
        void Update() override {
            Log->push_back("m.Update");
            if (Kill) GameObject::DestroyImmediate(std::exchange(Kill, nullptr));
            if (Disable) std::exchange(Disable, nullptr)->SetEnabled(false);
            if (Enable) std::exchange(Enable, nullptr)->SetEnabled(true);
        }
    };
    auto* early = GameObject::Create()->AddComponent<Recorder>(log, "early", true, HookUpdate);
    auto* m = GameObject::Create()->AddComponent<Meddler>();
    m->Log = &log;
    GameObject* doomed = GameObject::Create();
    doomed->AddComponent<Recorder>(log, "doomed", true, HookUpdate);
    auto* later = GameObject::Create()->AddComponent<Recorder>(log, "later", true, HookUpdate);
    Frame();
    // The first recorder comes before the meddler in creation order and is switched off here, so
    // that enabling it later happens at a place the walk has already passed.
    early->SetEnabled(false);
    log.clear();

    m->Kill = doomed;
    m->Disable = later;
    m->Enable = early; // re-enabled behind the walk: back next frame, in its own place
    Frame();
    // Neither doomed nor later gets an Update, though both stood ahead in the walk: a component
    // destroyed or disabled mid-walk is skipped in that same frame.
    EXPECT_EQ(
        log, (Log_{"m.Update", "doomed.OnDisable", "doomed.OnDestroy", "later.OnDisable", "early.OnEnable"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log_{"early.Update", "m.Update"}));
}

TEST_F(GameObjectTest, ComponentLookupsFollowHierarchyOrder) {
    struct Tag : Component {
        int Id;
        explicit Tag(int id) : Id(id) {}
    };
    struct Other : Component {};
    // root(1) -> a(2) -> a1(3) ; root -> b(inactive, 4) ; root -> c(5)
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a");
    GameObject* a1 = GameObject::Create("a1");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    a->GetTransform().SetParent(&root->GetTransform());
    a1->GetTransform().SetParent(&a->GetTransform());
    b->GetTransform().SetParent(&root->GetTransform());
    c->GetTransform().SetParent(&root->GetTransform());
    root->AddComponent<Tag>(1);
    a->AddComponent<Tag>(2);
    a1->AddComponent<Tag>(3);
    b->AddComponent<Tag>(4);
    c->AddComponent<Tag>(5);
    b->SetActive(false);
    a1->AddComponent<Other>();

    auto ids = [](const std::vector<Tag*>& v) {
        std::vector<int> out;
        for (auto* t : v)
            out.push_back(t->Id);
        return out;
    };
    // The search goes depth first, parent before children and siblings in order: 1, then 2 with
    // its child 3, then 5. The inactive object with 4 is left out unless true is passed.
    EXPECT_EQ(ids(root->GetComponentsInChildren<Tag>()), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(ids(root->GetComponentsInChildren<Tag>(true)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(root->GetComponentInChildren<Other>(), a1->GetComponent<Other>());
    // The inactive rule covers the starting object as well, so a search begun on b finds nothing
    // by default, not even its own component.
    EXPECT_EQ(b->GetComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Tag>(true)->Id, 4);
    // The upward search begins at the object itself, which is why this gives 3 and not the
    // parent's 2.
    EXPECT_EQ(a1->GetComponentInParent<Tag>()->Id, 3);
    EXPECT_EQ(a1->GetComponentInParent<Other>(), a1->GetComponent<Other>());
    EXPECT_EQ(c->GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);

    EXPECT_EQ(c->GetTransform().SiblingIndex(), 2);
    c->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(root->GetTransform().GetChild(0), &c->GetTransform());
    // The order was a, b, c; with c moved to the front, a shifts from index 0 to 1.
    EXPECT_EQ(a->GetTransform().SiblingIndex(), 1);
}

TEST_F(GameObjectTest, TransformsComposeThroughParents) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalRotationZ(90);
    p.SetLocalScale({2, 2, 1});
    c.SetParent(&p, false);
    // Scale applies first, then rotation, then translation: (1,0) doubles to (2,0), turns by 90
    // degrees to (0,2) and lands at (10,2).
    c.SetLocalPosition({1, 0, 0});
    Vec3 w = c.Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_FLOAT_EQ(c.RotationZ(), 90);

    // Setting the world position solves back through rotation and scale.
    c.SetPosition({10, -4, 0});
    // The inverse runs in reverse order: (10,-4) less the parent's (10,0) is (0,-4), turning back
    // by 90 degrees gives (-4,0), and halving gives (-2,0).
    EXPECT_NEAR(c.LocalPosition().x, -2, 1e-4);
    EXPECT_NEAR(c.LocalPosition().y, 0, 1e-4);

    // Mirroring: 180 about y or a negative x scale flips x.
    p.SetLocalRotationZ(0);
    p.SetLocalScale({1, 1, 1});
    p.SetLocalEulerAngles({0, 180, 0});
    // The parent sits at x 10 and flips the local 3, so the world x is 10 - 3 = 7 in both mirrored
    // setups.
    c.SetLocalPosition({3, 1, 0});
    EXPECT_NEAR(c.Position().x, 7, 1e-4);
    EXPECT_NEAR(c.Position().y, 1, 1e-4);
    p.SetLocalEulerAngles({});
    p.SetLocalScale({-1, 1, 1});
    EXPECT_NEAR(c.Position().x, 7, 1e-4);

    // A zero z scale keeps the local z instead of dividing by zero.
    p.SetLocalScale({1, 1, 0});
    c.SetLocalPosition({0, 0, 5});
    c.SetPosition({12, 3, 9});
    // The x and y scales are 1, so these solve normally: 12 - 10 = 2 and 3 - 0 = 3. Only z, which
    // has no inverse, keeps its earlier 5.
    EXPECT_NEAR(c.LocalPosition().x, 2, 1e-4);
    EXPECT_NEAR(c.LocalPosition().y, 3, 1e-4);
    EXPECT_FLOAT_EQ(c.LocalPosition().z, 5);

    // Reparenting keeps the world position by default.
    p.SetLocalScale({1, 1, 1});
    Vec3 before = c.Position();
    c.SetParent(nullptr);
    EXPECT_NEAR(c.LocalPosition().x, before.x, 1e-4);
    EXPECT_NEAR(c.LocalPosition().y, before.y, 1e-4);

    // A cycle is refused.
    c.SetParent(&p);
    Log::Capture cap;
    // The child already hangs below p, so this would close a loop. The call must leave p without a
    // parent and write exactly one line.
    p.SetParent(&c);
    EXPECT_EQ(p.Parent(), nullptr);
    EXPECT_EQ(cap.Lines().size(), 1u);
}

TEST_F(GameObjectTest, DestructionEndsTheOwnersTimersAndTweens) {
    GameObject* obj = GameObject::Create();
    auto* comp = obj->AddComponent<Component>();
    GameObject* bystander = GameObject::Create();
    int fired = 0;
    // An owner may be an object or a single component; both must cancel on destruction. The third
    // timer belongs to another object and adds 100, so a total of exactly 100 proves that it fired
    // while the two owned ones did not.
    Timers::Instance().After(
        0.1f, [&] { ++fired; }, obj);
    Timers::Instance().After(
        0.1f, [&] { ++fired; }, comp);
    Timers::Instance().After(
        0.1f, [&] { fired += 100; }, bystander);
    float faded = 0;
    int tweenEnds = 0;
    Tweens::Instance()
        .FromTo<float>([&](float v) { faded = v; }, 0.0f, 1.0f, 0.1f)
        .SetOwner(comp)
        .OnComplete([&] { ++tweenEnds; });
    Frame();
    GameObject::Destroy(obj);
    Frame(); // the destruction comes at the end of this frame
    // Two frames have run by now, so the tween has started but not finished. The stored value is
    // what faded must still hold later.
    const float fadedAtDestroy = faded;
    EXPECT_GT(fadedAtDestroy, 0.0f);
    // Twelve more frames exceed the 0.1 second delays, so an uncancelled timer or tween would have
    // finished.
    Frames(12);
    EXPECT_EQ(fired, 100);
    EXPECT_EQ(tweenEnds, 0);
    EXPECT_FLOAT_EQ(faded, fadedAtDestroy);
}

} // namespace
} // namespace zv::test
