/*
 * Exercises three kinds of single-instance service and a persistent root: how each comes into
 * being, how a second copy is turned away, and what happens when the registered one is destroyed.
 * Adapter and AdManager count their hook calls in static Work records shared by original and copy,
 * so work done by a copy would raise the same totals. Those statics outlive the objects, which is
 * why the fixture zeroes them before each test. Frames are run between an action and its check
 * because Start and destruction take effect in the frame loop, not at the call.
 */
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/frame/DontDestroy.h"
#include "game/frame/SingletonBehavior.h"
#include "game/frame/SingletonComponent.h"
#include "game/frame/SingletonUI.h"
#include "game/frame/UpdateManager.h"
#include "tests/game/frame/FrameCoreFixture.h"

namespace {

// Counts the work each kind of service does, so a copy that does any shows up.
struct Work {
    int Awakes = 0;
    int Starts = 0;
    int Destroys = 0;
};

class Adapter : public SingletonBehavior<Adapter> {
public:
    static Work work;

protected:
    void OnSingletonAwake() override { ++work.Awakes; }
    void OnSingletonDestroy() override { ++work.Destroys; }
    void Start() override { ++work.Starts; }
};
Work Adapter::work;

class AdManager : public SingletonComponent<AdManager> {
public:
    static Work work;

protected:
    void OnSingletonAwake() override { ++work.Awakes; }
    void OnSingletonDestroy() override { ++work.Destroys; }
    void Start() override { ++work.Starts; }
};
Work AdManager::work;

class ScreenManager : public SingletonUI<ScreenManager> {};

// A service placed under the persistent root in scene data.
class RootService : public zv::Component {
public:
    static int starts;

protected:
    void Start() override { ++starts; }
};
int RootService::starts = 0;

class SingletonsTest : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        Adapter::work = {};
        AdManager::work = {};
        RootService::starts = 0;
    }
};

TEST_F(SingletonsTest, BehaviourMakesOneObjectOnFirstUseThatOutlivesSceneLoads) {
    zv::SceneManager::RegisterScene("Menu", [](zv::Scene&) {});
    zv::SceneManager::RegisterScene(
        "Copy", [](zv::Scene&) { zv::GameObject::Create("Copy")->AddComponent<Adapter>(); });

    // No Adapter has been added anywhere, so this call has to create the object itself; the later
    // calls must return the same pointer.
    Adapter* first = Adapter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner().Name(), "Adapter");
    EXPECT_EQ(Adapter::GetInstance(), first);
    EXPECT_EQ(zv::FindObjectsOfType<Adapter>().size(), 1u);

    // Menu builds nothing, so finding the service afterwards proves it was kept rather than made
    // again by the scene.
    zv::SceneManager::LoadScene("Menu");
    Frames(2);
    ASSERT_EQ(Adapter::Instance(), first);

    // A copy arriving with a scene goes away and does none of the service's work.
    zv::SceneManager::LoadScene("Copy");
    Frames(3);
    EXPECT_EQ(Adapter::Instance(), first);
    EXPECT_EQ(zv::FindObjectsOfType<Adapter>().size(), 1u);
    EXPECT_EQ(zv::GameObject::Find("Copy"), nullptr);
    // The copy writes to the same counters, so one awake or start by it would make these 2, and
    // its removal would lift Destroys to 1.
    EXPECT_EQ(Adapter::work.Awakes, 1);
    EXPECT_EQ(Adapter::work.Starts, 1);
    EXPECT_EQ(Adapter::work.Destroys, 0);
}

TEST_F(SingletonsTest, SecondComponentLeavesAtOnceAndTheFirstStaysRegistered) {
    EXPECT_EQ(AdManager::Instance(), nullptr); // never searches
    // Registration happens inside AddComponent: Instance is checked right after it, with no frame
    // in between.
    auto* first = zv::GameObject::Create("ADMgr")->AddComponent<AdManager>();
    ASSERT_EQ(AdManager::Instance(), first);

    zv::GameObject* copyObj = zv::GameObject::Create("ADMgr copy");
    // AddComponent still hands back the rejected component, so a caller has to ask IsDuplicate
    // instead of testing for null.
    auto* copy = copyObj->AddComponent<AdManager>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsDuplicate());
    EXPECT_FALSE(copyObj->ActiveSelf()); // out of every search at once
    EXPECT_EQ(zv::GameObject::Find("ADMgr copy"), nullptr);
    // The Ref reads as false once the object is gone, which the raw pointer cannot show; copyObj
    // must not be used after the next frame.
    zv::Ref<zv::GameObject> copyRef = copyObj;
    Frame();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ(AdManager::work.Awakes, 1);
    EXPECT_EQ(AdManager::work.Starts, 1);
    EXPECT_EQ(AdManager::work.Destroys, 0); // the copy's end is not the service's end

    // Ending the registered service, unlike ending the copy, runs its destroy hook and empties
    // Instance, so Destroys goes from 0 to 1.
    zv::GameObject::Destroy(&first->Owner());
    Frame();
    EXPECT_EQ(AdManager::Instance(), nullptr);
    EXPECT_EQ(AdManager::work.Destroys, 1);
}

TEST_F(SingletonsTest, UIServiceIsFoundOnFirstUseAndFoundAgainAfterItGoes) {
    // The empty result must not stick: the same call has to find the component added on the next
    // line.
    EXPECT_EQ(ScreenManager::Instance(), nullptr);
    auto* first = zv::GameObject::Create("UI")->AddComponent<ScreenManager>();
    EXPECT_EQ(ScreenManager::Instance(), first);

    // Destruction waits for the frame, so both UI objects exist for a moment. Once the frame has
    // run, Instance may not hold on to the first and has to reach the second.
    zv::GameObject::Destroy(&first->Owner());
    auto* next = zv::GameObject::Create("UI")->AddComponent<ScreenManager>();
    Frame();
    EXPECT_EQ(ScreenManager::Instance(), next);
}

TEST_F(SingletonsTest, PersistentRootLoadedAgainKeepsTheFirst) {
    zv::SceneManager::RegisterScene("Config", [](zv::Scene&) {
        zv::GameObject* root = zv::GameObject::Create("Root");
        // The root component is added before the child exists, so on the second load the service
        // is attached to a root that is already a copy and must still go away with it.
        root->AddComponent<DontDestroy>();
        zv::GameObject* child = zv::GameObject::Create("Service");
        child->GetTransform().SetParent(&root->GetTransform());
        child->AddComponent<RootService>();
    });
    zv::SceneManager::RegisterScene("Menu", [](zv::Scene&) {});

    zv::SceneManager::LoadScene("Config");
    Frames(2);
    // Held as a Ref so the checks after the later loads test whether this very object survived,
    // not merely whether some instance exists.
    zv::Ref<DontDestroy> first = DontDestroy::Instance;
    ASSERT_TRUE(first);
    // The dispatcher, made on first need, is an object of its own in the keep-alive scene.
    EXPECT_EQ(UpdateManager::Instance()->GetTransform().Parent(), nullptr);
    EXPECT_EQ(UpdateManager::Instance()->Owner().GetScene(), zv::SceneManager::KeepAliveScene());
    zv::SceneManager::LoadScene("Menu");
    Frames(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Owner().GetScene(), zv::SceneManager::KeepAliveScene());

    zv::SceneManager::LoadScene("Config");
    Frames(3);
    EXPECT_EQ(DontDestroy::Instance.Get(), first.Get());
    EXPECT_EQ(zv::FindObjectsOfType<DontDestroy>().size(), 1u);
    EXPECT_EQ(zv::FindObjectsOfType<RootService>().size(), 1u);
    EXPECT_EQ(RootService::starts, 1); // the copy's children never started
}

} // namespace
