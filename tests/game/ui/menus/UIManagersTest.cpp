/*
 * Checks how a UIManagers loads screens by kind, keeps one registered instance of a kind, and
 * moves screens through a menu stack and a separate overlay list. A test gets its screens through
 * Loaded, or through a templated request whose callback has run once Frame has passed.
 * RecordingMenu notes its lifecycle calls in Calls, so the order of Init, Suspend, Resume, Cleanup
 * and UnLoad can be compared as a list. Clean-up tests need one more Frame before they look for
 * destroyed objects.
 */
#include "game/ui/menus/UIManagers.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/game/ui/menus/MenusWorld.h"

namespace {

using Kind = UIMenuBase::MenuType;
using Calls = std::vector<std::string>;

class ScreenManager : public MenusWorld {
protected:
    void SetUp() override {
        MenusWorld::SetUp();
        MakeManager(Fixture());
    }
    // Counts the objects parented to the manager, registered or not, so an instance that the menus
    // map does not know still shows up.
    int ScreensUnderManager() const { return static_cast<int>(manager->GetTransform().Children().size()); }
};

TEST_F(ScreenManager, LoadsByKindNameRegistersOnceAndLeavesItInactive) {
    // The key is the kind's name between "ui/" and ".screen", so renaming a kind also changes
    // which asset is looked for.
    EXPECT_EQ(UIManagers::AssetKey(Kind::MenuChoicePage), "ui/MenuChoicePage.screen");
    EXPECT_EQ(manager->GetMenu<RecordingMenu>(Kind::MenuUI), nullptr); // never loads
    RecordingMenu* a = Loaded(Kind::MenuUI);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner().Name(), "MenuUI");
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_TRUE(a->wrapper); // Setup found the "Wrapper" child
    EXPECT_TRUE(a->handle.IsValid());
    // Loading alone runs no lifecycle call; Init waits until the screen is pushed or made an
    // overlay.
    EXPECT_TRUE(a->Calls.empty());
    EXPECT_EQ(manager->GetMenu<RecordingMenu>(Kind::MenuUI), a);
    EXPECT_EQ(Loaded(Kind::MenuUI), a);
}

// One object may fill two stack entries. The second push suspends it as the old top and inits it
// as the new one; the pop cleans it up and then resumes it as the entry below. It has to end
// active, because the entry that stays is the object just popped.
TEST_F(ScreenManager, PushingTheTopAgainStacksItTwiceAndOnePopResumesIt) {
    RecordingMenu* a = nullptr;
    manager->PushMenu<RecordingMenu>(Kind::MenuUI, [&](RecordingMenu* m) { a = m; });
    Frame();
    ASSERT_NE(a, nullptr);
    // The kind is registered by now, so this push takes effect at once and needs no Frame.
    manager->PushMenu<RecordingMenu>(Kind::MenuUI);
    EXPECT_EQ(manager->GetNumMenusInStack(), 2);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    manager->PopMenu(true);
    EXPECT_EQ(manager->GetNumMenusInStack(), 1);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_EQ(manager->GetCurrentMenu(), a);
    EXPECT_EQ(a->Calls, (Calls{"Init", "Suspend", "Init", "Cleanup", "Resume"}));
}

TEST_F(ScreenManager, PushDisablesTheMenuBelowAndPopBringsItBack) {
    RecordingMenu* a = Loaded(Kind::MenuUI);
    RecordingMenu* b = Loaded(Kind::MenuLevelUp);
    manager->PushMenu(a, true);
    manager->PushMenu(b, true);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    EXPECT_TRUE(b->Owner().ActiveSelf());
    manager->PopMenu(false);
    EXPECT_FALSE(a->Owner().ActiveSelf()); // no resume asked: stays off
    EXPECT_EQ(a->Calls, (Calls{"Init", "Suspend"}));
    // The stack is back to a alone, so this push rebuilds the same pair and only the argument of
    // the pop differs from the first round.
    manager->PushMenu(b, true);
    manager->PopMenu(true);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    EXPECT_EQ(a->Calls.back(), "Resume");
}

// Overlays suspend and resume one another in their own list. The stack top is resumed when the
// last overlay goes, although no overlay suspended it, so a menu must cope with a Resume that had
// no Suspend before it.
TEST_F(ScreenManager, RemovingTheTopOverlayResumesTheOneBelowAndLeavesTheStack) {
    RecordingMenu* a = Loaded(Kind::MenuUI);
    RecordingMenu* b = Loaded(Kind::MenuLevelUp);
    RecordingMenu* c = Loaded(Kind::MenuSettings);
    manager->PushMenu(a, true);
    manager->AddOverlayMenu(b);
    manager->AddOverlayMenu(c);
    manager->AddOverlayMenu(c); // already an overlay: no second Init
    // While overlays are open the current menu is the topmost overlay, not the top of the stack.
    EXPECT_EQ(manager->GetCurrentMenu(), c);
    manager->RemoveOverlayMenu(c, true);
    EXPECT_EQ(b->Calls, (Calls{"Init", "Suspend", "Resume"}));
    EXPECT_EQ(c->Calls, (Calls{"Init", "Cleanup"}));
    EXPECT_FALSE(c->Owner().ActiveSelf());
    EXPECT_EQ(a->Calls, (Calls{"Init"})); // overlays never suspend the stack top
    EXPECT_EQ(manager->GetNumMenusInStack(), 1);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    manager->RemoveOverlayMenu(c, true); // not an overlay any more: ignored
    manager->RemoveOverlayMenu(b, true);
    EXPECT_EQ(a->Calls, (Calls{"Init", "Resume"}));
    EXPECT_TRUE(manager->menuOverlays.empty());
}

TEST_F(ScreenManager, APageLoadedAfterAnOverlayIsPushedUnderIt) {
    RecordingMenu* bar = Loaded(Kind::MenuSettings);
    manager->AddOverlayMenu(bar);
    RecordingMenu* page = Loaded(Kind::MenuLevelUp); // made after the bar: last child
    // Loading made the page the last child, above the bar, so the push has to reorder the siblings
    // to keep the overlay on top.
    manager->PushMenu(page, true);
    EXPECT_GT(bar->GetTransform().SiblingIndex(), page->GetTransform().SiblingIndex());
}

TEST_F(ScreenManager, CloseOfAStackedScreenPopsTheTop) {
    RecordingMenu* a = Loaded(Kind::MenuUI);
    RecordingMenu* b = Loaded(Kind::MenuLevelUp);
    RecordingMenu* c = Loaded(Kind::MenuSettings);
    manager->PushMenu(a, true);
    manager->PushMenu(b, true);
    manager->AddOverlayMenu(c);
    // Closing a stacked screen pops whatever is on top, not the screen that asked: with a below b,
    // closing a removes b and leaves a.
    a->UIResponse_Close(); // in the stack, under b: b goes
    EXPECT_EQ(manager->GetNumMenusInStack(), 1);
    EXPECT_EQ(b->Calls.back(), "Cleanup");
    c->UIResponse_Close(); // an overlay leaves the overlays
    EXPECT_FALSE(manager->IsOverlayMenu(c));
    EXPECT_FALSE(manager->IsOverlayMenu(Kind::MenuSettings));
    b->UIResponse_Close(); // neither: nothing
    EXPECT_EQ(manager->GetNumMenusInStack(), 1);
}

TEST_F(ScreenManager, WrapperPopsInOnRealTimeWhilePaused) {
    RecordingMenu* a = Loaded(Kind::MenuUI);
    ASSERT_TRUE(a->wrapper);
    zv::Transform& t = a->wrapper->Owner().GetTransform();
    // With the time scale at 0, scaled time stands still, so the wrapper can only grow if the zoom
    // runs on real time.
    zv::Time::SetTimeScale(0);
    a->ZoomInWrapper();
    EXPECT_FLOAT_EQ(t.LocalScale().x, 0.0f);
    RunSeconds(0.1f);
    EXPECT_GT(t.LocalScale().x, 0.0f);
    // The zoom starts from 0 at once, is under way after 0.1 s and must be complete at 0.1 + 0.2 =
    // 0.3 s.
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t.LocalScale().y, 1.0f);
}

TEST_F(ScreenManager, EmptyStackPopLogsAndDoesNothing) {
    // The capture has to exist before the pop, or the message would not be counted.
    zv::Log::Capture log;
    manager->PopMenu(true);
    EXPECT_EQ(log.Count("No menus in the stack to pop!"), 1u);
    EXPECT_EQ(manager->GetCurrentMenu(), nullptr);
}

// Three requests for two kinds are made before any load ends. Each request still gets its
// callback, but the two for MenuUI receive the same pointer: two screens under the manager, two
// stack entries, one overlay.
TEST_F(ScreenManager, RequestsWhileAKindLoadsShareOneInstance) {
    std::vector<RecordingMenu*> pushed, overlaid;
    manager->PushMenu<RecordingMenu>(Kind::MenuUI, [&](RecordingMenu* m) { pushed.push_back(m); });
    manager->AddOverlayMenu<RecordingMenu>(Kind::MenuLevelUp,
                                           [&](RecordingMenu* m) { overlaid.push_back(m); });
    manager->PushMenu<RecordingMenu>(Kind::MenuUI, [&](RecordingMenu* m) { pushed.push_back(m); });
    Frame();
    ASSERT_EQ(pushed.size(), 2u);
    ASSERT_EQ(overlaid.size(), 1u);
    EXPECT_EQ(pushed[0], pushed[1]);
    EXPECT_EQ(pushed[0]->Calls, (Calls{"Init", "Suspend", "Init"})); // in request order
    EXPECT_EQ(ScreensUnderManager(), 2);
    EXPECT_EQ(manager->GetNumMenusInStack(), 2);
    manager->ClearAllScreens();
    // Destroyed objects leave the hierarchy during the frame, so the children are counted after
    // it.
    Frame();
    EXPECT_EQ(ScreensUnderManager(), 0); // nothing left behind for the clean-up to miss
    EXPECT_TRUE(manager->menus.empty());
}

TEST_F(ScreenManager, LoadAlwaysMakesANewInstanceThatStaysUnregistered) {
    RecordingMenu* a = Loaded(Kind::MenuUI);
    RecordingMenu* other = nullptr;
    // Load does not hand out the registered screen, even when there is one, and its handle is not
    // done until a frame has run.
    zv::ContentHandle h = manager->Load<RecordingMenu>(Kind::MenuUI, [&](RecordingMenu* m) { other = m; });
    EXPECT_FALSE(h.IsDone());
    Frame();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, a);
    EXPECT_EQ(manager->GetMenu<RecordingMenu>(Kind::MenuUI), a);
    EXPECT_TRUE(other->Owner().ActiveSelf()); // an unregistered copy keeps its own state
}

TEST_F(ScreenManager, FailedOrWrongLoadsCallNothingAndFreeTheToastLock) {
    zv::Log::Capture log;
    int called = 0;
    // The lock is set by hand, as if a toast were loading. A failed load has to clear it, since a
    // lock left on would make later toast requests be dropped.
    manager->CreateToastLock = true;
    manager->PushMenu<RecordingMenu>(Kind::MenuPropLock, [&](RecordingMenu*) { ++called; }); // no asset
    Frame();
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(manager->CreateToastLock);
    manager->PushMenu<RecordingMenu>(Kind::MenuWeapon, [&](RecordingMenu*) { ++called; }); // holds no screen
    Frame();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.Contains("holds no screen"));
    // A later request for a kind that failed is tried again, not left waiting.
    manager->PushMenu<RecordingMenu>(Kind::MenuPropLock, [&](RecordingMenu*) { ++called; });
    Frame();
    EXPECT_EQ(called, 0);
    // Three failed requests must leave no empty entry on the stack.
    EXPECT_EQ(manager->GetNumMenusInStack(), 0);
}

TEST_F(ScreenManager, SceneChangeCleanUpRunsOverlaysThenStackThenUnloads) {
    RecordingMenu* a = Loaded(Kind::MenuUI);
    RecordingMenu* b = Loaded(Kind::MenuLevelUp);
    RecordingMenu* c = Loaded(Kind::MenuSettings);
    manager->PushMenu(a, true);
    manager->PushMenu(b, true);
    manager->AddOverlayMenu(c);
    // Forgets the calls made while building the stack, so the lists below hold only what the
    // clean-up caused.
    for (RecordingMenu* m : {a, b, c})
        m->Calls.clear();
    std::vector<std::string> order;
    // The raw pointers are good only until the Frame below; these references turn false once the
    // objects are gone, so they can still be tested afterwards.
    zv::Ref<RecordingMenu> ra(a), rb(b), rc(c);
    // Order matters here: removing overlay c resumes b, then b is popped from the top, then a. The
    // pops do not resume, so a gets no Resume just before its own Cleanup.
    manager->ClearAllScreens();
    EXPECT_EQ(c->Calls, (Calls{"Cleanup", "UnLoad"}));
    EXPECT_EQ(b->Calls, (Calls{"Resume", "Cleanup", "UnLoad"})); // resumed when the overlay left
    EXPECT_EQ(a->Calls, (Calls{"Cleanup", "UnLoad"}));           // popped without resume
    EXPECT_EQ(manager->GetNumMenusInStack(), 0);
    Frame();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    // Asked again, the screen loads afresh.
    RecordingMenu* again = Loaded(Kind::MenuUI);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Calls.empty());
}

// A manager created while another is the instance must not take its place: the second is gone
// after the scene change, and the first is still there and still the instance.
TEST_F(ScreenManager, SecondManagerGoesAwayAndTheFirstSurvivesLoads) {
    zv::SceneManager::RegisterScene("Next", [](zv::Scene&) {});
    UIManagers* second = UIManagers::Create("Second");
    zv::Ref<UIManagers> rs(second);
    zv::SceneManager::LoadScene("Next");
    Frame();
    EXPECT_FALSE(rs);
    EXPECT_EQ(UIManagers::Instance(), manager);
}

} // namespace
