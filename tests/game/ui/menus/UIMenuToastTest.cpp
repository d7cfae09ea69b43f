/*
 * Drives the game's own toast screen through the manager and checks when its callbacks run.
 * ShowToast uses one shared, registered screen that stands as an overlay, while CreateToast makes
 * separate copies that belong to neither the overlays nor the registry. A click or a timeout runs
 * ok or cancel first, and close follows only when the shrink has ended. The tests therefore step
 * real time in small amounts and compare the order in calls.
 */
#include "game/ui/menus/UIMenuToast.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/menus/UIToastItem.h"
#include "tests/game/ui/menus/MenusWorld.h"

namespace {

using Kind = UIMenuBase::MenuType;
using Calls = std::vector<std::string>;

// The game's own toast screen, with callbacks that write down what ran.
class Toasts : public MenusWorld {
protected:
    void SetUp() override {
        MenusWorld::SetUp();
        MakeManager(GameContent());
    }
    // The text is copied into the callback, but calls is reached through the fixture, so the
    // callback must not outlive the test.
    UIManagers::ToastCall Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    void Show(ToastType type, float autoTime) {
        manager->ShowToast(type, "hello", autoTime, Note("ok"), Note("cancel"), Note("close"));
        Frame(); // the toast screen loads
    }
    // Gives the registered toast screen only, never a copy made by CreateToast.
    UIMenuToast* Shared() const { return manager->GetMenu<UIMenuToast>(Kind::MenuToast); }
    // Builds the path from the type's object name and the button name, with the type as index:
    // Tips1 is 0, Tips2 is 1, Tips3 is 2. Gives null when the path finds no object or the object
    // has no Button.
    static zv::Button* ButtonOf(UIMenuToast& toast, ToastType type, std::string_view name) {
        zv::GameObject* obj = zv::UiAssetContext::FindPath(
            toast.Owner(),
            std::string(UIMenuToast::OBJECT_NAMES[static_cast<std::size_t>(type)]) + "/" + std::string(name));
        return obj ? obj->GetComponent<zv::Button>() : nullptr;
    }
    std::vector<std::string> calls;
};

TEST_F(Toasts, MessageClosesAfterItsTimeInRealTimeWhilePaused) {
    zv::Time::SetTimeScale(0);
    Show(ToastType::Tips1, 3);
    UIMenuToast* toast = Shared();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(manager->IsOverlayMenu(toast));
    ASSERT_TRUE(toast->toastObjs[0]);
    EXPECT_TRUE(toast->toastObjs[0]->Owner().ActiveSelf());
    EXPECT_FALSE(toast->toastObjs[2]->Owner().ActiveSelf());
    EXPECT_EQ(toast->toastObjs[0]->text->GetText(), "hello");
    EXPECT_FALSE(toast->bg->ActiveSelf());
    RunSeconds(2.9f);
    EXPECT_TRUE(calls.empty());
    RunSeconds(0.15f);
    EXPECT_EQ(calls, (Calls{"cancel"}));
    EXPECT_TRUE(manager->IsOverlayMenu(toast)); // shrinking
    RunSeconds(0.3f);
    EXPECT_EQ(calls, (Calls{"cancel", "close"}));
    EXPECT_FALSE(manager->IsOverlayMenu(toast));
    EXPECT_FALSE(toast->Owner().ActiveSelf());
}

// A time of 0 keeps a Tips1 message open for good; the floating Tips2 line closes by itself even
// with 0.
TEST_F(Toasts, NoTimeMeansNoAutoClose) {
    Show(ToastType::Tips1, 0);
    RunSeconds(10);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(manager->IsOverlayMenu(Shared()));
}

TEST_F(Toasts, QuestionOkActsOnceThenCloses) {
    Show(ToastType::Tips3, -1);
    UIMenuToast* toast = Shared();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->bg->ActiveSelf());
    zv::Button* ok = ButtonOf(*toast, ToastType::Tips3, UIMenuToast::OK_BUTTON);
    ASSERT_NE(ok, nullptr);
    ok->OnClick.Invoke();
    // The first click has already answered the question, so this click and the cancel after it
    // must do nothing while the toast shrinks.
    ok->OnClick.Invoke();
    ButtonOf(*toast, ToastType::Tips3, UIMenuToast::CANCEL_BUTTON)->OnClick.Invoke();
    EXPECT_EQ(calls, (Calls{"ok"}));
    RunSeconds(0.3f);
    EXPECT_EQ(calls, (Calls{"ok", "close"}));
    EXPECT_FALSE(manager->IsOverlayMenu(toast));
    // Waits well past the shrink to show that close does not run a second time.
    RunSeconds(1);
    EXPECT_EQ(calls, (Calls{"ok", "close"}));
}

TEST_F(Toasts, OkDuringTheAutoCloseShrinkRunsAndFinishesTheClose) {
    Show(ToastType::Tips1, 1);
    RunSeconds(1.1f);
    EXPECT_EQ(calls, (Calls{"cancel"}));
    // Running out of time does not count as an answer: ok still runs during the shrink, unlike a
    // second click after ok. The close already under way must not then finish twice.
    Shared()->onClickOK(0);
    RunSeconds(0.5f);
    EXPECT_EQ(calls, (Calls{"cancel", "ok", "close"})); // one close only
}

TEST_F(Toasts, NewToastReplacesOneThatIsClosing) {
    Show(ToastType::Tips3, -1);
    UIMenuToast* toast = Shared();
    // Closing by hand runs the cancel callback at once; the close callback would come at the end
    // of the shrink, which 0.1 s does not reach.
    toast->onClickClose(2);
    RunSeconds(0.1f);
    // The screen is loaded, so the new toast takes it over at once. It must stop the old shrink,
    // or the old close would take the new message away.
    manager->ShowToast(ToastType::Tips1, "second", -1, Note("ok2"), {}, Note("close2"));
    RunSeconds(1);
    EXPECT_EQ(calls, (Calls{"cancel"})); // the old close never finished
    EXPECT_TRUE(manager->IsOverlayMenu(toast));
    EXPECT_EQ(manager->menuOverlays.size(), 1u);
    EXPECT_EQ(toast->toastObjs[0]->text->GetText(), "second");
    EXPECT_FALSE(toast->bg->ActiveSelf());
}

TEST_F(Toasts, FloatingLineRisesFadesAndCloses) {
    Show(ToastType::Tips2, 0);
    UIMenuToast* toast = Shared();
    // This is the stored rest position; the line itself may already have moved during the frame in
    // Show.
    const float restY = toast->toastObjPos[1].y;
    RunSeconds(2);
    EXPECT_LT(toast->canvasGroup->Alpha(), 1.0f);
    EXPECT_TRUE(calls.empty());
    // 2 + 1.1 = 3.1 s is past the end of the float, and cancel and close have both run by then,
    // with no separate shrink to wait for.
    RunSeconds(1.1f);
    EXPECT_EQ(calls, (Calls{"cancel", "close"}));
    EXPECT_NEAR(zv::RectTransform::Of(toast->toastObjs[1]->Owner())->AnchoredPosition().y,
                restY + UIMenuToast::FLOAT_RISE, 0.5f);
    EXPECT_FALSE(manager->IsOverlayMenu(toast));
}

TEST_F(Toasts, RequestWhileTheToastScreenLoadsIsDropped) {
    manager->ShowToast(ToastType::Tips1, "first", -1);
    // The first request holds CreateToastLock until its load ends, so this one is dropped rather
    // than queued.
    manager->ShowToast(ToastType::Tips1, "second", -1);
    Frame();
    EXPECT_EQ(Shared()->toastObjs[0]->text->GetText(), "first");
    EXPECT_FALSE(manager->CreateToastLock);
}

TEST_F(Toasts, CopiesStandTogetherActOnceAndDestroyThemselves) {
    manager->CreateToast(ToastType::Tips3, "one", -1, Note("ok1"), {}, Note("close1"));
    Frame();
    manager->CreateToast(ToastType::Tips3, "two", -1, Note("ok2"), {}, Note("close2"));
    // The shared screen is a child of the manager too; CreateUI tells the copies from it.
    std::vector<UIMenuToast*> copies;
    for (zv::Transform* child : manager->GetTransform().Children())
        if (auto* t = child->Owner().GetComponent<UIMenuToast>(); t && t->CreateUI) copies.push_back(t);
    ASSERT_EQ(copies.size(), 2u);
    UIMenuToast* shared = Shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_FALSE(manager->IsOverlayMenu(shared));
    EXPECT_FALSE(manager->IsOverlayMenu(copies[0]));
    EXPECT_EQ(copies[1]->toastObjs[2]->text->GetText(), "two");

    // The copy destroys itself after closing, so its raw pointer must not be used after that; this
    // reference shows that it has gone.
    zv::Ref<UIMenuToast> first(copies[0]);
    zv::Button* ok = ButtonOf(*copies[0], ToastType::Tips3, UIMenuToast::OK_BUTTON);
    ok->OnClick.Invoke();
    ok->OnClick.Invoke();
    RunSeconds(0.3f);
    EXPECT_EQ(calls, (Calls{"ok1", "close1"}));
    EXPECT_FALSE(first);
    EXPECT_EQ(manager->GetMenu<UIMenuToast>(Kind::MenuToast), shared); // the registered one stays
    // Closing the first copy must leave the second working with its own callbacks; 2 is the index
    // of Tips3.
    copies[1]->onClickOK(2);
    RunSeconds(0.3f);
    EXPECT_EQ(calls, (Calls{"ok1", "close1", "ok2", "close2"}));
}

} // namespace
