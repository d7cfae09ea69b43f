/*
 * Checks how templates registered under a path become object trees, and how their identities serve
 * as pool keys. A factory receives the new root and the template's settings and adds components
 * and children; Awake is held back until the factory returns, so components can find each other
 * whatever order they were added in. Settings can be replaced between instances, or even by a
 * factory while it is running.
 */
#include <gtest/gtest.h>

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "ObjectsFixture.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Prefabs.h"

namespace zv::test {
namespace {

struct Body : Component {
    float Speed = 0;
};

// Looks for its sibling in Awake: shows the whole tree exists before any Awake.
struct Brain : Component {
    Body* FoundBody = nullptr;
    // The start value of -1 differs from Body's default of 0, so a Brain that found no Body cannot
    // be mistaken for one that read an unset speed.
    float SpeedSeenInAwake = -1;
    GameObject* ParentSeen = nullptr;
    std::vector<std::string>* Log = nullptr;
    void Awake() override {
        FoundBody = Owner().GetComponentInChildren<Body>();
        if (FoundBody) SpeedSeenInAwake = FoundBody->Speed;
        if (auto* p = GetTransform().Parent()) ParentSeen = &p->Owner();
        if (Log) Log->push_back("Brain.Awake");
    }
};

class PrefabsTest : public ObjectsTest {
protected:
    // The factory captures this, and each test has its own fixture object, so the template must be
    // registered again for every test.
    void SetUp() override {
        ObjectsTest::SetUp();
        Prefabs::Register(
            "Prefabs/Monsters/Slime",
            [this](GameObject& root, const nlohmann::ordered_json& s) {
                // Brain is added before the Body child exists. If Awake ran inside AddComponent
                // here, as it does on live objects, FoundBody would stay null and the two log
                // entries would swap.
                auto* brain = root.AddComponent<Brain>();
                brain->Log = &log;
                log.push_back("factory after Brain added");
                GameObject* child = GameObject::Create("Body");
                child->GetTransform().SetParent(&root.GetTransform(), false);
                // The second argument is only the fallback for settings without a speed; the
                // registered 3.5 takes its place.
                child->AddComponent<Body>()->Speed = s.value("speed", 1.0f);
            },
            nlohmann::ordered_json{{"speed", 3.5}});
    }
};

TEST_F(PrefabsTest, InstantiateBuildsTheTreeUnderTheParentAndAwakesInside) {
    GameObject* container = GameObject::Create("MapContainer");
    GameObject* slime = Instantiate("Prefabs/Monsters/Slime", &container->GetTransform());
    ASSERT_NE(slime, nullptr);
    // The instance is named after the last part of the path.
    EXPECT_EQ(slime->Name(), "Slime");
    EXPECT_EQ(slime->GetTransform().Parent(), &container->GetTransform());
    auto* brain = slime->GetComponent<Brain>();
    // Awake ran inside Instantiate, after the factory had finished the tree.
    EXPECT_EQ(log, (std::vector<std::string>{"factory after Brain added", "Brain.Awake"}));
    ASSERT_NE(brain->FoundBody, nullptr);
    EXPECT_FLOAT_EQ(brain->SpeedSeenInAwake, 3.5f);
    EXPECT_EQ(brain->ParentSeen, container);

    // New settings reach the next instance only.
    ASSERT_TRUE(Prefabs::SetSettings("Prefabs/Monsters/Slime", {{"speed", 7}}));
    // No parent is given, so the instance becomes part of the active scene. The first slime keeps
    // 3.5, because its speed was copied when it was built.
    GameObject* second = Prefabs::Instantiate(Prefabs::Find("Prefabs/Monsters/Slime"));
    EXPECT_FLOAT_EQ(second->GetComponentInChildren<Body>()->Speed, 7.0f);
    EXPECT_FLOAT_EQ(brain->FoundBody->Speed, 3.5f);
    EXPECT_EQ(second->GetScene(), SceneManager::ActiveScene());
}

TEST_F(PrefabsTest, MissingTemplateLogsOneLineAndMakesNothing) {
    Log::Capture cap;
    EXPECT_EQ(Instantiate("Prefabs/Nope"), nullptr);
    // A default-made identity names no template and is treated like an unknown path: a null result
    // and one line of its own, hence two lines in all.
    EXPECT_EQ(Prefabs::Instantiate(PrefabId{}), nullptr);
    EXPECT_EQ(cap.Lines().size(), 2u);
    EXPECT_EQ(SceneManager::ActiveScene()->RootCount(), 0u);
    EXPECT_FALSE(Prefabs::SetSettings("Prefabs/Nope", {}));
}

TEST_F(PrefabsTest, TemplateIdentityKeysPoolsOfReusedObjects) {
    PrefabId slime = Prefabs::Find("Prefabs/Monsters/Slime");
    PrefabId bat =
        Prefabs::Register("Prefabs/Monsters/Bat", [](GameObject&, const nlohmann::ordered_json&) {});
    EXPECT_TRUE(slime);
    EXPECT_NE(slime, bat);
    EXPECT_EQ(Prefabs::Register("Prefabs/Monsters/Bat", {}), bat); // re-registering keeps the identity
    EXPECT_EQ(Prefabs::PathOf(bat), "Prefabs/Monsters/Bat");

    int made = 0, destroyed = 0;
    std::unordered_map<PrefabId, std::unique_ptr<ObjectPool<GameObject*>>> pools;
    for (PrefabId id : {slime, bat}) {
        // id is captured by value because the pool calls this long after the loop variable is
        // gone; the counter is shared by reference across both pools.
        pools[id] = std::make_unique<ObjectPool<GameObject*>>(
            [id, &made] {
                ++made;
                return Prefabs::Instantiate(id);
            },
            [](GameObject*& o) { o->SetActive(true); }, [](GameObject*& o) { o->SetActive(false); },
            [&destroyed](GameObject*& o) {
                ++destroyed;
                GameObject::DestroyImmediate(o);
            },
            1);
    }
    auto& slimes = *pools[slime];
    // With a limit of one kept object, the two Get calls make a and b, releasing a stores it, and
    // releasing b finds the store full and destroys it. The third Get hands back a, so made stays
    // at 2.
    GameObject* a = slimes.Get();
    GameObject* b = slimes.Get();
    EXPECT_EQ(slimes.CountActive(), 2u);
    slimes.Release(a);
    EXPECT_FALSE(a->ActiveSelf());
    slimes.Release(b); // over the size kept: destroyed
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(slimes.CountInactive(), 1u);
    EXPECT_EQ(slimes.Get(), a); // reused, active again
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pools[bat]->Get()->Name(), "Bat");
}

// Instances share the template's one document, so a factory that replaces its own template
// while it runs must still read, and run, what it was called with.
TEST_F(PrefabsTest, AFactoryReplacingItsOwnTemplateKeepsWhatItWasCalledWith) {
    std::vector<int> seen;
    const std::string path = "Prefabs/Monsters/Moulting";
    Prefabs::Register(
        path,
        [&seen, path](GameObject&, const nlohmann::ordered_json& s) {
            // The first run reads n as 1 both before and after the replacement. The second run
            // uses the new factory with n as 2 and stores it negated, so the sign tells which
            // factory ran.
            seen.push_back(s.value("n", 0));
            Prefabs::Register(
                path,
                [&seen](GameObject&, const nlohmann::ordered_json& next) {
                    seen.push_back(-next.value("n", 0));
                },
                nlohmann::ordered_json{{"n", 2}, {"padding", std::string(256, 'x')}});
            seen.push_back(s.value("n", 0));
        },
        nlohmann::ordered_json{{"n", 1}, {"padding", std::string(256, 'y')}});
    ASSERT_NE(Instantiate(path), nullptr);
    ASSERT_NE(Instantiate(path), nullptr);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, -2}));
}

} // namespace
} // namespace zv::test
