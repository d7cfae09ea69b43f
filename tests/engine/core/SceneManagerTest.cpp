/*
 * Checks that scene loads and unloads take effect in the frame after the request, and what they
 * take with them. The fixture registers three scenes whose builders create a root object with a
 * Marker, so a scene can be followed through two records: builds counts how often its builder ran,
 * and destroyed lists the labels of markers that went. A test makes a request, then plays a frame
 * to carry it out; checks placed between the two show that nothing has changed yet.
 */
#include <gtest/gtest.h>

#include <map>

#include "ObjectsFixture.h"

namespace zv::test {
namespace {

struct Marker : Component {
    std::string Label;
    // May be null for markers whose end is of no interest; otherwise the list must outlive the
    // component.
    std::vector<std::string>* Destroyed = nullptr;
    explicit Marker(std::string label, std::vector<std::string>* destroyed = nullptr)
        : Label(std::move(label)), Destroyed(destroyed) {}
    void OnDestroy() override {
        if (Destroyed) Destroyed->push_back(Label);
    }
};

class SceneManagerTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        for (const char* name : {"Consent", "Menu", "GameLevel"}) {
            // Registration order gives the build indices: Consent is 0, Menu 1 and GameLevel 2.
            // The builder keeps name as a bare pointer, which holds because it points at a string
            // literal.
            SceneManager::RegisterScene(name, [this, name](Scene&) {
                GameObject::Create(std::string(name) + "Root")->AddComponent<Marker>(name, &destroyed);
                ++builds[name];
            });
        }
    }
    std::vector<std::string> destroyed;
    std::map<std::string, int> builds;
};

TEST_F(SceneManagerTest, LoadReplacesScenesAtFrameEndAndKeepsKeptObjects) {
    EXPECT_EQ(SceneManager::BuildIndexOf("Menu"), 1);
    SceneManager::LoadScene(0);
    EXPECT_EQ(builds["Consent"], 0); // not under a running frame
    Frame();
    ASSERT_NE(GameObject::Find("ConsentRoot"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Consent");
    EXPECT_EQ(SceneManager::ActiveScene()->BuildIndex(), 0);

    GameObject* kept = GameObject::Create("Kept");
    GameObject* keptChild = GameObject::Create("KeptChild");
    keptChild->GetTransform().SetParent(&kept->GetTransform());
    DontDestroyOnLoad(keptChild); // moves its root
    Ref<GameObject> lost(GameObject::Create("Lost"));

    SceneManager::LoadScene("Menu");
    Frame();
    // Lost carries no Marker, so its end is seen through the Ref and the list holds Consent alone.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Consent"}));
    EXPECT_FALSE(lost);
    EXPECT_EQ(GameObject::Find("ConsentRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("KeptChild"), keptChild);
    EXPECT_EQ(kept->GetScene(), SceneManager::KeepAliveScene());
    EXPECT_EQ(SceneManager::SceneCount(), 2u); // Menu + keep-alive
}

TEST_F(SceneManagerTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    SceneManager::LoadScene("Menu");
    Frame();
    auto op = SceneManager::LoadSceneAsync("GameLevel");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    EXPECT_FALSE(op->IsDone());
    Frames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(builds["GameLevel"], 0);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);

    // A second request while one is pending is ignored with one line.
    {
        Log::Capture cap;
        EXPECT_EQ(SceneManager::LoadSceneAsync("Consent"), nullptr);
        EXPECT_EQ(cap.Lines().size(), 1u);
    }

    op->SetAllowSceneActivation(true);
    EXPECT_FALSE(op->IsDone());
    // Allowing activation only lifts the hold; this frame does the switch, which is why IsDone is
    // still false just before it.
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(builds["GameLevel"], 1);
    // The refused request must not have been queued behind the first one.
    EXPECT_EQ(builds["Consent"], 0);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "GameLevel");
}

TEST_F(SceneManagerTest, UnknownScenesLogOneLineAndChangeNothing) {
    SceneManager::LoadScene("Menu");
    Frame();
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    std::vector<Case> cases = {
        {"load by name", [] { SceneManager::LoadScene("Nowhere"); }},
        {"load by index", [] { SceneManager::LoadScene(42); }},
        {"negative index", [] { SceneManager::LoadScene(-1); }},
        {"async by name", [] { EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr); }},
    };
    for (auto& c : cases) {
        Log::Capture cap;
        c.call();
        // The capture stays open over a frame, so a bad request that was queued and failed later
        // would show up as an extra line or a changed scene.
        Frame();
        EXPECT_EQ(cap.Lines().size(), 1u) << c.what;
        EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Menu") << c.what;
        EXPECT_NE(GameObject::Find("MenuRoot"), nullptr) << c.what;
    }
    // Still one build: a failed load must not rebuild the current scene either.
    EXPECT_EQ(builds["Menu"], 1);
}

TEST_F(SceneManagerTest, CacheScenesUnloadWithTheirObjects) {
    SceneManager::LoadScene("GameLevel");
    Frame();
    Scene* units = SceneManager::CreateScene("UnitsScene");
    ASSERT_NE(units, nullptr);
    {
        Log::Capture cap;
        EXPECT_EQ(SceneManager::CreateScene("UnitsScene"), nullptr);
        EXPECT_EQ(cap.Lines().size(), 1u);
    }

    GameObject* monster = GameObject::Create("Monster");
    monster->AddComponent<Marker>("monster", &destroyed);
    GameObject* arm = GameObject::Create("Arm");
    arm->AddComponent<Marker>("arm", &destroyed);
    arm->GetTransform().SetParent(&monster->GetTransform());
    // Moving the root takes its children along, so arm changes scene without being named.
    SceneManager::MoveGameObjectToScene(monster, units);
    EXPECT_EQ(arm->GetScene(), units);
    Ref<GameObject> rm(monster), ra(arm);
    // Searches span every loaded scene.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u);

    auto op = SceneManager::UnloadSceneAsync(units);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(rm);
    // Until this frame the objects live and the operation is pending. Afterwards both Refs read as
    // empty, and the parent is reported destroyed before its child.
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(rm);
    EXPECT_FALSE(ra);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"monster", "arm"}));
    EXPECT_EQ(SceneManager::GetSceneByName("UnitsScene"), nullptr);
    EXPECT_NE(GameObject::Find("GameLevelRoot"), nullptr);
    // The name is free again.
    EXPECT_NE(SceneManager::CreateScene("UnitsScene"), nullptr);
}

TEST_F(SceneManagerTest, FindingSkipsInactiveObjectsAndWalksScenesInOrder) {
    SceneManager::LoadScene("Menu");
    Frame();
    Scene* extra = SceneManager::CreateScene("Extra");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<Marker>("hidden");
    hidden->SetActive(false);
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<Marker>("second");
    // Extra was created after Menu was loaded, so its objects are listed after Menu's. Hidden was
    // made before Second but is left out because it is inactive.
    SceneManager::MoveGameObjectToScene(second, extra);

    EXPECT_EQ(FindObjectOfType<Marker>()->Label, "Menu");
    std::vector<std::string> labels;
    for (auto* m : FindObjectsOfType<Marker>())
        labels.push_back(m->Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Menu", "second"}));
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Second"), second);
}

} // namespace
} // namespace zv::test
