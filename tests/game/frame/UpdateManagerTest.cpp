#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/frame/UpdatableBase.h"
#include "game/frame/UpdateManager.h"
#include "tests/game/frame/FrameCoreFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Writes "<tag>.<hook>" for every tick it gets; an optional action runs after the
// first per-frame tick.
class Logged : public UpdatableBase {
public:
    Logged(Lines& log, std::string tag, bool enabled = true) : m_Log(&log), m_Tag(std::move(tag)) {
        SetEnabled(enabled);
    }
    std::function<void()> Once;

protected:
    void Note(const char* hook) {
        m_Log->push_back(m_Tag + "." + hook);
        if (Once && hook[0] == 'u') std::exchange(Once, nullptr)();
    }
    Lines* m_Log;
    std::string m_Tag;
};

class UpdateAndFixed : public Logged {
public:
    using Logged::Logged;
    void OnUpdate() override { Note("update"); }
    void OnFixedUpdate() override { Note("fixed"); }
};
class FixedOnly : public Logged {
public:
    using Logged::Logged;
    void OnFixedUpdate() override { Note("fixed"); }
};
// Registered like any other, listed in no pass.
class NoTicks : public Logged {
public:
    using Logged::Logged;
};
class UpdateOnly : public Logged {
public:
    using Logged::Logged;
    void OnUpdate() override { Note("update"); }
};
class UpdateAndLate : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
    // The per-frame hook comes from the class in between.
    void OnLateUpdate() override { Note("late"); }
};
// Overrides the GUI hook of a class that had none, and says nothing else.
class UpdateAndGui : public UpdateOnly {
public:
    using UpdateOnly::UpdateOnly;
    void OnGUIUpdate() override { Note("gui"); }
};
class SlowOnly : public Logged {
public:
    using Logged::Logged;
    void OnSlowUpdate() override { Note("slow"); }
};

template <class T> T* Spawn(Lines& log, const std::string& tag, bool enabled = true) {
    return zv::GameObject::Create(tag)->AddComponent<T>(log, tag, enabled);
}

using UpdateManagerTest = FrameCoreTest;
using H = UpdatableBase;

// One fixed step per frame.
constexpr float STEP = 0.02f;

// The declared sets follow the overrides, including one made in a class in between.
static_assert(H::HooksOverriddenBy<UpdateAndFixed>() == (H::TickUpdate | H::TickFixedUpdate));
static_assert(H::HooksOverriddenBy<FixedOnly>() == H::TickFixedUpdate);
static_assert(H::HooksOverriddenBy<NoTicks>() == H::TickNone);
static_assert(H::HooksOverriddenBy<UpdateAndLate>() == (H::TickUpdate | H::TickLateUpdate));
static_assert(H::HooksOverriddenBy<SlowOnly>() == H::TickSlowUpdate);

TEST_F(UpdateManagerTest, ScenarioCallLog) {
    Lines log;
    auto* a = Spawn<UpdateAndFixed>(log, "A");
    Spawn<FixedOnly>(log, "B");
    auto* c = Spawn<NoTicks>(log, "C");
    auto* d = Spawn<UpdateOnly>(log, "D", false);
    auto* e = Spawn<UpdateOnly>(log, "E");
    auto* g = Spawn<UpdateOnly>(log, "G");
    auto* h = Spawn<UpdateAndLate>(log, "H");
    UpdateOnly* f = nullptr;
    e->Once = [&] { f = Spawn<UpdateOnly>(log, "F"); };
    g->Once = [&] { a->SetEnabled(false); };

    // No dispatcher existed: the first registration made the process's one, kept
    // across scene loads.
    UpdateManager* m = UpdateManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Owner().GetScene(), zv::SceneManager::KeepAliveScene());

    EXPECT_TRUE(c->IsRegister());
    EXPECT_TRUE(d->IsRegister()); // listed at creation though disabled
    EXPECT_EQ(m->ListCount(H::TickUpdate), 5);
    EXPECT_EQ(m->ListCount(H::TickFixedUpdate), 2);
    EXPECT_EQ(m->ListCount(H::TickLateUpdate), 1);
    EXPECT_EQ(m->ListCount(H::TickSlowUpdate), 0);
    EXPECT_EQ(m->ListCount(H::TickGUIUpdate), 0);
    EXPECT_TRUE(m->CheckIfArrayContainsItem(H::TickUpdate, d));
    EXPECT_TRUE(log.empty());

    // E lists F mid-pass (called in the same pass); G takes A out, before itself, so
    // the walk skips H, which moved into G's place.
    Frame(STEP);
    EXPECT_EQ(log, (Lines{"A.fixed", "B.fixed", "A.update", "E.update", "G.update", "F.update", "H.late"}));

    log.clear();
    Frame(STEP);
    EXPECT_EQ(log, (Lines{"B.fixed", "E.update", "G.update", "H.update", "F.update", "H.late"}));

    // D was listed at creation: enabling it does not list it twice. A comes back last.
    d->SetEnabled(true);
    a->SetEnabled(true);
    log.clear();
    Frame(STEP);
    EXPECT_EQ(log, (Lines{"B.fixed", "A.fixed", "D.update", "E.update", "G.update", "H.update", "F.update",
                          "A.update", "H.late"}));

    d->SetEnabled(false);
    EXPECT_FALSE(d->IsRegister());
    EXPECT_FALSE(m->CheckIfArrayContainsItem(H::TickUpdate, d));
    zv::GameObject::Destroy(&h->Owner());
    log.clear();
    Frame(STEP);
    // H still ran this frame (destroyed at its end), then left every list.
    EXPECT_EQ(log, (Lines{"B.fixed", "A.fixed", "E.update", "G.update", "H.update", "F.update", "A.update",
                          "H.late"}));
    EXPECT_EQ(m->ListCount(H::TickUpdate), 4);
    EXPECT_EQ(m->ListCount(H::TickLateUpdate), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(m->CheckIfArrayContainsItem(H::TickUpdate, f));
}

TEST_F(UpdateManagerTest, NothingRunsBeforeTheDispatcherStarts) {
    zv::GameObject* obj = zv::GameObject::Create("UpdateManager");
    obj->SetActive(false); // never started while inactive
    UpdateManager* m = obj->AddComponent<UpdateManager>();
    ASSERT_EQ(UpdateManager::Instance(), m);

    Lines log;
    Spawn<UpdateAndFixed>(log, "A");
    Spawn<SlowOnly>(log, "S");
    Spawn<UpdateAndLate>(log, "L");
    EXPECT_EQ(m->ListCount(H::TickUpdate), 2);

    Frames(60, STEP); // well past a slow period
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(m->Initializate());

    obj->SetActive(true);
    Frame(STEP);
    EXPECT_TRUE(m->Initializate());
    EXPECT_EQ(log, (Lines{"A.fixed", "S.slow", "A.update", "L.update", "L.late"}));
}

TEST_F(UpdateManagerTest, SlowPassRunsNextFrameThenEverySlowPeriodOfGameTime) {
    Lines log;
    Spawn<UpdateOnly>(log, "U"); // makes the dispatcher
    Frames(20, 0.25f);
    log.clear();

    Spawn<SlowOnly>(log, "S"); // long after start-up: the elapsed time counts from 0
    Frame(0.25f);
    EXPECT_EQ(log, (Lines{"S.slow", "U.update"}));

    Lines slowFrames;
    for (int i = 1; i <= 4; ++i) {
        log.clear();
        Frame(0.25f);
        slowFrames.push_back(log.front());
    }
    EXPECT_EQ(slowFrames, (Lines{"U.update", "S.slow", "U.update", "S.slow"}));

    zv::Time::SetTimeScale(0);
    log.clear();
    Frames(4, 0.25f);
    EXPECT_EQ(log, (Lines(4, "U.update")));
}

TEST_F(UpdateManagerTest, OneDispatcherServesEverySceneOfTheProcess) {
    Lines log;
    zv::SceneManager::RegisterScene("First", [&](zv::Scene&) { Spawn<UpdateOnly>(log, "first"); });
    zv::SceneManager::RegisterScene("Second", [&](zv::Scene&) {
        // A dispatcher placed in scene data while the process already has one stays out.
        zv::GameObject* stray = zv::GameObject::Create("Stray");
        EXPECT_TRUE(stray->AddComponent<UpdateManager>()->IsDuplicate());
        EXPECT_FALSE(stray->ActiveSelf());
        Spawn<UpdateOnly>(log, "second");
    });
    zv::SceneManager::LoadScene("First");
    Frame();
    zv::Ref<UpdateManager> dispatcher = UpdateManager::Instance();
    ASSERT_TRUE(dispatcher);

    zv::SceneManager::LoadScene("Second");
    Frame();
    log.clear();
    Frames(2);
    EXPECT_EQ(dispatcher.Get(), UpdateManager::Instance());
    EXPECT_EQ(zv::FindObjectsOfType<UpdateManager>().size(), 1u);
    EXPECT_EQ(log, (Lines{"second.update", "second.update"}));
}

TEST_F(UpdateManagerTest, GuiPassRunsEachFrameAfterTheLatePassForClassesThatOverrideIt) {
    Lines log;
    Spawn<UpdateAndLate>(log, "L");
    auto* g = Spawn<UpdateAndGui>(log, "G");
    UpdateManager* m = UpdateManager::Instance();
    EXPECT_EQ(m->ListCount(H::TickGUIUpdate), 1);
    EXPECT_TRUE(m->CheckIfArrayContainsItem(H::TickUpdate, g));
    Frames(2);
    EXPECT_EQ(log,
              (Lines{"L.update", "G.update", "L.late", "G.gui", "L.update", "G.update", "L.late", "G.gui"}));
}

TEST_F(UpdateManagerTest, OnlyTheDispatcherOutlivesTheSceneItWasPlacedIn) {
    zv::Ref<zv::GameObject> holder;
    zv::Ref<UpdateManager> dispatcher;
    zv::SceneManager::RegisterScene("Menu", [&](zv::Scene&) {
        holder = zv::GameObject::Create("Managers");
        zv::GameObject* obj = zv::GameObject::Create("UpdateManager");
        obj->GetTransform().SetParent(&holder->GetTransform(), false);
        dispatcher = obj->AddComponent<UpdateManager>();
    });
    zv::SceneManager::RegisterScene("Game", [](zv::Scene&) {});
    zv::SceneManager::LoadScene("Menu");
    Frame();
    ASSERT_TRUE(dispatcher);
    zv::SceneManager::LoadScene("Game");
    Frames(2);
    EXPECT_TRUE(dispatcher);
    EXPECT_FALSE(holder);
    EXPECT_EQ(dispatcher->Owner().GetScene(), zv::SceneManager::KeepAliveScene());
}

TEST_F(UpdateManagerTest, RemoveAndDestroyTakesTheEntryOutAtOnce) {
    Lines log;
    auto* u = Spawn<UpdateOnly>(log, "U");
    zv::Ref<zv::GameObject> obj = &u->Owner();
    UpdateManager::RemoveSpecificItemAndDestroyIt(u);
    EXPECT_EQ(UpdateManager::Instance()->ListCount(H::TickUpdate), 0);
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(obj);
}

} // namespace
