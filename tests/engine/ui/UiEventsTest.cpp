/*
 * Drives scripted pointer, wheel and key input through the interface and checks which element
 * reacts. Each test builds a screen, schedules input on a HeadlessDriver or queues it directly,
 * runs some frames, and then compares click counters, widget states or a list of event names.
 * Frame numbers count from the driver's start and carry on across RunFrames calls, so input for a
 * later stage has to be scheduled at or after the frames already run. ToScreen turns canvas points
 * into the screen positions that the input uses.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Selectable.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {

// Records every pointer event an element receives.
class Recorder : public UiBehaviour {
public:
    // Not owned. It must be set before the first event arrives, since the handlers write through
    // it unchecked, and the list must outlive the events.
    std::vector<std::string>* Out = nullptr;
    unsigned Mask = UiOnPointerDown | UiOnPointerUp | UiOnPointerClick | UiOnBeginDrag | UiOnDrag |
                    UiOnEndDrag | UiOnInitializePotentialDrag | UiOnScroll;
    unsigned EventMask() const override { return Mask; }
    void OnPointerDown(PointerEventData&) override { Out->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { Out->push_back("up"); }
    void OnPointerClick(PointerEventData&) override { Out->push_back("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Out->push_back("init"); }
    void OnBeginDrag(PointerEventData&) override { Out->push_back("begin"); }
    void OnDrag(PointerEventData&) override { Out->push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { Out->push_back("end"); }
    void OnScroll(PointerEventData& e) override {
        // The cast drops any fraction, so a wheel delta of 2.0 is recorded as "scroll 2".
        Out->push_back("scroll " + std::to_string(int(e.ScrollDelta.y)));
    }
};

class UiEvents : public test::UiTest {};

} // namespace

// Two buttons stacked at the same place: the later sibling is drawn on top and takes the click.
TEST_F(UiEvents, ClickReachesTheTopmostButtonOnly) {
    UiCanvas* canvas = MakeScreen();
    Transform* root = &canvas->GetTransform();
    Button* under = UiDefaultControls::CreateButton(root, "Under", "under");
    Button* over = UiDefaultControls::CreateButton(root, "Over", "over", {80, 40});
    int underClicks = 0, overClicks = 0, second = 0;
    under->OnClick.Add([&] { ++underClicks; });
    over->OnClick.Add([&] { ++overClicks; });
    over->OnClick.Add([&] { ++second; }); // several handlers, all called

    HeadlessDriver driver;
    driver.ScriptTap(0, ToScreen(*canvas, {0, 0}));   // on both: the top one
    // The top button is 80 x 40, so it reaches 40 across and 20 up from the centre; (70, 25)
    // misses it on both axes.
    driver.ScriptTap(3, ToScreen(*canvas, {70, 25})); // outside the small top one: the lower one
    driver.RunFrames(6);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(underClicks, 1);
    // Clicking selects.
    EXPECT_EQ(UiEventSystem::Current()->SelectedGameObject(), &under->Owner());

    // Draw order follows the tree: moving the lower one last puts it on top.
    under->GetTransform().SetAsLastSibling();
    // Six frames (0 to 5) have run, so frame 8 falls inside the next four, 6 to 9.
    driver.ScriptTap(8, ToScreen(*canvas, {0, 0}));
    driver.RunFrames(4);
    EXPECT_EQ(underClicks, 2);
    EXPECT_EQ(overClicks, 1);

    // The shared click sound plays first, for buttons that want it; a button that is not
    // interactable neither sounds nor reports.
    std::vector<std::string> order;
    // The hook is set on the class rather than on one button and captures the local list, so it is
    // cleared below before that list goes out of scope.
    Button::SetClickSoundHook([&](Button& b) { order.push_back("sound " + b.Owner().Name()); });
    under->OnClick.Add([&] { order.push_back("click"); });
    under->Press();
    over->PlaysClickSound = false;
    // With its sound off this press adds nothing to the list, as the handlers of this button only
    // raise counters.
    over->Press();
    under->SetInteractable(false);
    under->Press();
    Button::SetClickSoundHook({});
    EXPECT_EQ(order, (std::vector<std::string>{"sound Under", "click"}));
}

TEST_F(UiEvents, CanvasGroupsBlockOrLetThrough) {
    UiCanvas* canvas = MakeScreen();
    Transform* root = &canvas->GetTransform();
    Button* back = UiDefaultControls::CreateButton(root, "Back", "back");
    // Created after the button and as large as the canvas, so it lies on top of the button at the
    // tapped point.
    Image* overlay = UiDefaultControls::CreateImage(root, "Overlay", {640, 1136}, {0, 0, 0, 0.5f});
    CanvasGroup* group = overlay->Owner().AddComponent<CanvasGroup>();
    int clicks = 0;
    back->OnClick.Add([&] { ++clicks; });

    HeadlessDriver driver;
    Vec2 at = ToScreen(*canvas, {0, 0});
    driver.ScriptTap(0, at); // the overlay blocks (even a transparent one would)
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 0);

    group->SetBlocksRaycasts(false);
    driver.ScriptTap(3, at);
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 1);

    // A non-interactable group over the button's own subtree turns it off, drawn disabled.
    group->SetBlocksRaycasts(true);
    // With the overlay out of the way, only the button's own group can be what stops the next tap.
    overlay->Owner().SetActive(false);
    CanvasGroup* own = back->Owner().AddComponent<CanvasGroup>();
    own->SetInteractable(false);
    driver.ScriptTap(6, at);
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(back->CurrentState(), Selectable::State::Disabled);

    // An image with input off is skipped: the press goes to what lies under it.
    own->SetInteractable(true);
    overlay->Owner().SetActive(true);
    // The overlay's group blocks again at this point, so the tap gets through because of this flag
    // alone.
    overlay->SetRaycastTarget(false);
    driver.ScriptTap(9, at);
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, EventSequencesForTapDragAndWheel) {
    UiCanvas* canvas = MakeScreen();
    std::vector<std::string> seen;
    Image* area = UiDefaultControls::CreateImage(&canvas->GetTransform(), "Area", {400, 400});
    area->Owner().AddComponent<Recorder>()->Out = &seen;
    Vec2 c = ToScreen(*canvas, {0, 0});

    struct Case {
        const char* Name;
        std::vector<std::pair<PointerPhase, Vec2>> Steps; // one per frame
        std::vector<std::string> Expect;
    };
    // Offsets are in screen pixels. A move of 5 stays a click while one of 30 starts a drag, and
    // that same move reports both "begin" and "drag". In the last case the release at (300, 500)
    // is outside the 400 x 400 area, yet the pressed element still gets its "up".
    std::vector<Case> cases = {
        {"tap", {{PointerPhase::Down, c}, {PointerPhase::Up, c}}, {"down", "init", "up", "click"}},
        {"small wobble is still a click",
         {{PointerPhase::Down, c}, {PointerPhase::Move, c + Vec2{5, 0}}, {PointerPhase::Up, c + Vec2{5, 0}}},
         {"down", "init", "up", "click"}},
        {"drag: no click",
         {{PointerPhase::Down, c},
          {PointerPhase::Move, c + Vec2{30, 0}},
          {PointerPhase::Move, c + Vec2{60, 0}},
          {PointerPhase::Up, c + Vec2{60, 0}}},
         {"down", "init", "begin", "drag", "drag", "up", "end"}},
        {"release elsewhere: no click",
         {{PointerPhase::Down, c}, {PointerPhase::Up, ToScreen(*canvas, {300, 500})}},
         {"down", "init", "up"}},
    };
    HeadlessDriver driver;
    // Runs on through all the cases, because the driver does not restart: the tap uses frames 0
    // and 1, the wobble 2 to 4, and so on. Each case runs exactly as many frames as it has steps,
    // which keeps the two in step.
    std::uint64_t frame = 0;
    for (const Case& k : cases) {
        seen.clear();
        for (auto& [phase, pos] : k.Steps)
            driver.ScriptPointer(frame++, phase, pos);
        driver.RunFrames(int(k.Steps.size()));
        EXPECT_EQ(seen, k.Expect) << k.Name;
    }

    // The wheel goes to what lies under the mouse.
    seen.clear();
    // The last case let go outside the area, so a tap brings the pointer back over it; its events
    // are cleared before the wheel is queued.
    driver.ScriptPointer(frame, PointerPhase::Down, c);
    driver.ScriptPointer(frame + 1, PointerPhase::Up, c);
    driver.RunFrames(2);
    seen.clear();
    UiInput::QueueWheel({0, 2});
    driver.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"scroll 2"}));
}

TEST_F(UiEvents, HoverHighlightsAndEscEnterReachTheGame) {
    UiCanvas* canvas = MakeScreen();
    Button* b = UiDefaultControls::CreateButton(&canvas->GetTransform(), "B", "b");
    HeadlessDriver driver;
    UiInput::QueueHover(ToScreen(*canvas, {0, 0}));
    driver.RunFrames(1);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Highlighted);
    EXPECT_EQ(b->TargetGraphic()->Tint(), b->Colors.Highlighted);
    UiInput::QueueHover(ToScreen(*canvas, {300, 500}));
    driver.RunFrames(1);
    EXPECT_EQ(b->CurrentState(), Selectable::State::Normal);

    int back = 0, confirm = 0;
    UiEventSystem::Current()->OnBack.Add([&] { ++back; });
    UiEventSystem::Current()->OnConfirm.Add([&] { ++confirm; });
    // Two frames have run, so Escape goes down on frame 2 and up on frame 3, where Return goes
    // down. A count of one for Escape shows that its release does not report a second time.
    driver.ScriptKey(driver.FramesRun(), Key::Escape, true);
    driver.ScriptKey(driver.FramesRun() + 1, Key::Escape, false);
    driver.ScriptKey(driver.FramesRun() + 1, Key::Return, true);
    driver.RunFrames(3);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(confirm, 1);
}

// Panels parked off the canvas can be neither seen nor pressed, whatever the window shape.
TEST_F(UiEvents, ParkedPanelsTakeNoPresses) {
    UiCanvas* canvas = MakeScreen();
    UiSystem::SetScreenSize({1600, 900}); // landscape: room beside the canvas
    Button* parked = UiDefaultControls::CreateButton(&canvas->GetTransform(), "Parked", "x");
    parked->GetRectTransform().SetAnchoredPosition({640, 0});
    int clicks = 0;
    parked->OnClick.Add([&] { ++clicks; });
    HeadlessDriver driver;
    // Taken after the screen size is set, so that the point matches the landscape window.
    Vec2 at = ToScreen(*canvas, {640, 0});
    // The point has to lie within the window's width; otherwise a missed tap would say nothing
    // about parked panels.
    ASSERT_GT(at.x, 0);
    ASSERT_LT(at.x, 1600);
    driver.ScriptTap(0, at);
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 0);
    // The same button at the centre takes the tap, which shows that its position was what kept the
    // first one out.
    parked->GetRectTransform().SetAnchoredPosition({0, 0});
    driver.ScriptTap(3, ToScreen(*canvas, {0, 0}));
    driver.RunFrames(3);
    EXPECT_EQ(clicks, 1);
}
