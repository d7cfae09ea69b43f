/*
 * Drives the interface's controls as a player would, then checks the values they hold and the
 * callbacks they send. Presses and drags are scripted for numbered frames on a HeadlessDriver,
 * while keys, typed text and wheel steps are queued; the tests see their effect only after
 * RunFrames. Setters called from code are checked straight away, without a frame. Presses on a
 * control aim at the point Centre computes from the layout at that moment, so it has to be called
 * after the element was moved or scrolled.
 */
#include <string>
#include <vector>

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/InputField.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {
class UiWidgets : public test::UiTest {};

// Runs the layout first because the cached rectangle may be older than the last change. The middle
// is taken in the element's own space and then mapped to the screen, where pointer positions are
// given.
Vec2 Centre(const RectTransform& r) {
    UiSystem::UpdateLayout();
    const Rect& l = r.CachedRect();
    return r.ScreenMatrix().Apply({l.x + l.w * 0.5f, l.y + l.h * 0.5f});
}
} // namespace

TEST_F(UiWidgets, ToggleGroupKeepsExactlyOneOn) {
    UiCanvas* canvas = MakeScreen();
    ToggleGroup* group = canvas->Owner().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Toggle* t = UiDefaultControls::CreateToggle(&canvas->GetTransform(), "T" + std::to_string(i), "t");
        // Places the toggles at y = 100, 0 and -100, far enough apart for a tap to hit just one.
        t->GetRectTransform().SetAnchoredPosition({0, float(100 - 100 * i)});
        t->SetGroup(group);
        t->OnValueChanged.Add(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    HeadlessDriver driver;
    driver.RunFrames(1); // start: the group turns its first toggle on
    EXPECT_EQ(group->ActiveToggle(), toggles[0]);
    EXPECT_TRUE(toggles[0]->Graphic()->Enabled());
    EXPECT_FALSE(toggles[1]->Graphic()->Enabled());

    // Drops what was reported at start, so that only the taps are compared below.
    changes.clear();
    // Frame numbers count from 0 and one frame has run, so the next one is frame 1. Five more
    // frames cover both taps.
    driver.ScriptTap(1, Centre(toggles[1]->GetRectTransform()));
    driver.ScriptTap(3, Centre(toggles[1]->GetRectTransform())); // again: stays on
    driver.RunFrames(5);
    // The order matters: the toggle that loses its place reports before the new one does. The
    // second tap on the same toggle adds no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->Graphic()->Enabled());
    EXPECT_FALSE(toggles[0]->Graphic()->Enabled());

    // From code: the last one on cannot be switched off; switching another on notifies both.
    changes.clear();
    toggles[1]->SetIsOn(false);
    EXPECT_TRUE(toggles[1]->IsOn());
    toggles[2]->SetIsOn(true);
    EXPECT_EQ(changes, (std::vector<std::string>{"1-", "2+"}));
    // With this flag the group may be left with nothing on, so the same kind of call that was
    // refused above now works.
    group->AllowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiWidgets, DropdownOpensPicksAndReports) {
    UiCanvas* canvas = MakeScreen();
    Dropdown* dd = UiDefaultControls::CreateDropdown(&canvas->GetTransform(), "Language", {240, 50}, 200);
    dd->AddOptions({"English", "简体中文", "Русский", "Polski", "Türkçe", "한국어", "日本語", "Ⅱ Ⅲ Ⅳ Ⅴ Ⅵ"});
    std::vector<int> reported;
    dd->OnValueChanged.Add([&](int v) { reported.push_back(v); });
    // The caption has to follow the value even when listeners are not told.
    dd->SetValueWithoutNotify(1);
    EXPECT_EQ(dd->CaptionText()->GetText(), "简体中文");
    EXPECT_TRUE(reported.empty());

    HeadlessDriver driver;
    driver.ScriptTap(0, Centre(dd->GetRectTransform()));
    driver.RunFrames(2);
    ASSERT_TRUE(dd->IsExpanded());
    ASSERT_EQ(dd->Items().size(), 8u);
    EXPECT_TRUE(dd->Items()[1]->IsOn());
    EXPECT_EQ(dd->Items()[5]->Owner().GetComponentInChildren<Text>()->GetText(), "한국어");
    // The template itself is never shown.
    EXPECT_FALSE(dd->Template()->Owner().ActiveSelf());

    // Four items fit; the list scrolls with the wheel to reach the last ones (item 6 is
    // hidden until then: a press there would land on the blocker).
    ScrollRect* scroll = dd->List()->GetComponentInChildren<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Opened scrolled so the chosen item is at the top.
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 50, 0.5f);
    // The wheel acts on what lies under the pointer, so the pointer is put over the list and a
    // frame run before the wheel step is queued.
    UiInput::QueueHover(Centre(scroll->GetRectTransform()));
    driver.RunFrames(1);
    UiInput::QueueWheel({0, -200});
    driver.RunFrames(2);
    // One item of scroll was 50, so eight items make 400; less the 200 in view, the furthest
    // offset is 200.
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 200, 0.5f); // clamped at the end

    // FramesRun is the number of the next frame to run. The item's centre is read only now, since
    // scrolling has moved it.
    driver.ScriptTap(driver.FramesRun(), Centre(dd->Items()[6]->GetRectTransform()));
    driver.RunFrames(3);
    EXPECT_EQ(reported, (std::vector<int>{6}));
    EXPECT_EQ(dd->Value(), 6);
    EXPECT_EQ(dd->CaptionText()->GetText(), "日本語");
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(canvas->GetRectTransform().FindChild("Dropdown List"), nullptr);

    // A press outside the open list closes it without a change.
    driver.ScriptTap(driver.FramesRun(), Centre(dd->GetRectTransform()));
    driver.RunFrames(2);
    ASSERT_TRUE(dd->IsExpanded());
    // This point is well away from the open list, so the press must reach the blocker and not an
    // item.
    driver.ScriptTap(driver.FramesRun(), ToScreen(*canvas, {0, 450}));
    driver.RunFrames(3);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(reported.size(), 1u);

    // Values from code are clamped into the options.
    dd->SetValue(99);
    // Eight options have the indices 0 to 7, so 99 ends at 7.
    EXPECT_EQ(dd->Value(), 7);
    dd->ClearOptions();
    EXPECT_EQ(dd->CaptionText()->GetText(), "");
}

TEST_F(UiWidgets, InputFieldTakesComposedChineseAndCountsCharacters) {
    UiCanvas* canvas = MakeScreen();
    InputField* field = UiDefaultControls::CreateInputField(&canvas->GetTransform(), "Name", "名字");
    std::vector<std::string> values;
    field->OnValueChanged.Add([&](const std::string& v) { values.push_back(v); });
    std::string ended;
    field->OnEndEdit.Add([&](const std::string& v) { ended = v; });

    HeadlessDriver driver;
    driver.ScriptTap(0, Centre(field->GetRectTransform()));
    driver.RunFrames(2);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(UiInput::TextEntryActive());
    EXPECT_TRUE(field->Placeholder()->Enabled());

    // The IME composes: shown inline, not yet text.
    UiInput::QueueComposition("zhong", 5);
    driver.RunFrames(1);
    EXPECT_EQ(field->Composition(), "zhong");
    EXPECT_EQ(field->TextComponent()->GetText(), "zhong");
    EXPECT_EQ(field->Length(), 0);
    EXPECT_FALSE(field->Placeholder()->Enabled());
    EXPECT_TRUE(values.empty());

    // The last composition and the committed text arrive in the same frame. The commit has to
    // replace the composition, or the characters would appear twice.
    UiInput::QueueComposition("中文", 2);
    UiInput::QueueText("中文");
    driver.RunFrames(1);
    EXPECT_EQ(field->GetText(), "中文");
    EXPECT_EQ(field->Length(), 2); // characters, not the 6 bytes
    EXPECT_EQ(field->Composition(), "");
    EXPECT_EQ(values, (std::vector<std::string>{"中文"}));

    // The limit counts characters too; paste drops line breaks.
    field->CharacterLimit = 4;
    UiInput::SetClipboardText("名\n字符");
    UiInput::QueueEditKey(UiEditKey::Paste);
    driver.RunFrames(1);
    EXPECT_EQ(field->GetText(), "中文名字");
    // Queued keys are applied in order within one frame: Backspace removes the last character,
    // Home moves the caret to the front, and Right with its flag set selects the character it
    // passes.
    UiInput::QueueEditKey(UiEditKey::Backspace);
    UiInput::QueueEditKey(UiEditKey::Home);
    UiInput::QueueEditKey(UiEditKey::Right, true);
    driver.RunFrames(1);
    EXPECT_EQ(field->GetText(), "中文名");
    EXPECT_EQ(field->SelectedText(), "中");
    // The cut leaves the caret where the selection was, at the front, so the A typed in the same
    // frame lands before the remaining two characters.
    UiInput::QueueEditKey(UiEditKey::Cut);
    UiInput::QueueText("A");
    driver.RunFrames(1);
    EXPECT_EQ(field->GetText(), "A文名");
    EXPECT_EQ(UiInput::ClipboardText(), "中");

    UiInput::QueueEditKey(UiEditKey::Submit);
    driver.RunFrames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "A文名");
    EXPECT_FALSE(UiInput::TextEntryActive());
    // Typing after the field lost focus changes nothing.
    UiInput::QueueText("x");
    driver.RunFrames(1);
    EXPECT_EQ(field->GetText(), "A文名");
}

TEST_F(UiWidgets, InputFieldContentTypes) {
    UiCanvas* canvas = MakeScreen();
    InputField* field = UiDefaultControls::CreateInputField(&canvas->GetTransform(), "F", "");
    // An identity number: digits, with an X only as the 18th character.
    auto id = [](const std::u32string& text, int pos, char32_t c) -> char32_t {
        if (c >= '0' && c <= '9') return c;
        return (c == 'X' || c == 'x') && pos == 17 && text.size() == 17 ? U'X' : 0;
    };
    struct Case {
        InputField::ContentType Type;
        int Limit;
        const char* Typed;
        const char* Expect;
    };
    // A limit of 0 means no limit. In the first Custom row 17 digits come before the x, which
    // becomes the 18th character as X, and the 9 after it is over the limit. In the second, the X
    // comes at position 0 and is dropped.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "a<b>\tc", "a<b>c"},
        {InputField::ContentType::IntegerNumber, 0, "-12-a3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.5", "1.25"},
        {InputField::ContentType::Alphanumeric, 0, "ab_9 Z", "ab9Z"},
        {InputField::ContentType::Custom, 18, "11010519491231002x9", "11010519491231002X"},
        {InputField::ContentType::Custom, 18, "X123", "123"},
    };
    // Type, validator and limit are set before the text because SetText filters through them. The
    // validator is set for each type but only Custom uses it: Standard keeps letters that id would
    // drop.
    for (const Case& c : cases) {
        field->Type = c.Type;
        field->Validator = id;
        field->CharacterLimit = c.Limit;
        field->SetText(c.Typed);
        EXPECT_EQ(field->GetText(), c.Expect) << c.Typed;
    }
}

namespace {
struct ScrollCase {
    const char* Name;
    ScrollRect::MovementType Movement;
    float PixelsPerFrame; // the drag's speed, upwards
};
} // namespace

TEST_F(UiWidgets, DraggedListScrollsWithInertiaAndStopsAtItsEnds) {
    const ScrollCase cases[] = {
        {"gentle fling", ScrollRect::MovementType::Clamped, 10},
        {"hard fling, clamped", ScrollRect::MovementType::Clamped, 60},
        {"hard fling, elastic", ScrollRect::MovementType::Elastic, 60},
    };
    for (const ScrollCase& k : cases) {
        // Each case needs a fresh world, so the loop calls SetUp and TearDown itself, within the
        // pair that gtest runs around the whole test.
        SetUp();
        UiCanvas* canvas = MakeScreen();
        ScrollRect* scroll = UiDefaultControls::CreateScrollView(&canvas->GetTransform(), "List", {300, 400});
        scroll->Movement = k.Movement;
        RectTransform* content = scroll->Content();
        content->SetSizeDelta({0, 1200}); // 800 hidden below the view
        // Rows of 58 sit 60 apart from y = 570 down to -570, filling the content. The press
        // therefore lands on a button, and the list must still take over the drag.
        for (int i = 0; i < 20; ++i)
            UiDefaultControls::CreateButton(&content->GetTransform(), "Row", std::to_string(i), {280, 58})
                ->GetRectTransform()
                .SetAnchoredPosition({0, 570.0f - 60.0f * float(i)});

        HeadlessDriver driver;
        Vec2 at = Centre(scroll->GetRectTransform());
        driver.ScriptPointer(0, PointerPhase::Down, at);
        // Screen y grows downwards, so subtracting moves the finger up: 60 pixels in all for the
        // gentle fling, 360 for the hard ones.
        for (int f = 1; f <= 6; ++f)
            driver.ScriptPointer(std::uint64_t(f), PointerPhase::Move,
                                 at - Vec2{0, k.PixelsPerFrame * float(f)});
        driver.ScriptPointer(7, PointerPhase::Up, at - Vec2{0, k.PixelsPerFrame * 6});
        // Eight frames cover 0 to 7, so the release has just been handled when the position is
        // read.
        driver.RunFrames(8);
        float released = content->AnchoredPosition().y;
        EXPECT_GT(released, 0) << k.Name;
        driver.RunFrames(5);
        float carried = content->AnchoredPosition().y;
        EXPECT_GT(carried, released + 5) << k.Name << ": the list goes on moving after release";

        float highest = carried;
        // Steps one frame at a time to catch the highest point, because an overshoot is over again
        // by the last frame.
        for (int f = 0; f < 300; ++f) {
            driver.RunFrames(1);
            highest = std::max(highest, content->AnchoredPosition().y);
        }
        float end = content->AnchoredPosition().y;
        // Exactly zero is required: the motion has to stop, not just become too slow to see.
        EXPECT_EQ(scroll->Velocity(), Vec2{}) << k.Name;
        EXPECT_LE(end, 800.0f + 0.01f) << k.Name;
        // Only the hard flings must reach the end at 1200 - 400 = 800; the gentle one may run out
        // of speed before it.
        if (k.PixelsPerFrame >= 60) {
            EXPECT_NEAR(end, 800.0f, 0.5f) << k.Name;
        }
        if (k.Movement == ScrollRect::MovementType::Clamped) {
            EXPECT_LE(highest, 800.0f + 0.01f) << k.Name;
        } else {
            EXPECT_GT(highest, 800.5f) << k.Name << ": overshoots, then springs back";
        }
        // The bar follows: at the bottom of the content its value is 0.
        EXPECT_NEAR(scroll->VerticalScrollbar()->Value(), Clamp01(1 - end / 800.0f), 0.01f) << k.Name;
        // The handle's size is the share of the content in view, here a third.
        EXPECT_NEAR(scroll->VerticalScrollbar()->Size(), 400.0f / 1200.0f, 0.01f) << k.Name;
        TearDown();
    }
}

TEST_F(UiWidgets, ElasticDragPastTheTopStretchesLessThanThePointerAndSpringsBack) {
    UiCanvas* canvas = MakeScreen();
    ScrollRect* scroll = UiDefaultControls::CreateScrollView(&canvas->GetTransform(), "List", {300, 400});
    scroll->Content()->SetSizeDelta({0, 1200});
    HeadlessDriver driver;
    Vec2 at = Centre(scroll->GetRectTransform());
    driver.ScriptPointer(0, PointerPhase::Down, at);
    // The first move gets the drag going, and the pull is measured from there: 220 - 20 = 200.
    driver.ScriptPointer(1, PointerPhase::Move, at + Vec2{0, 20});
    driver.ScriptPointer(2, PointerPhase::Move, at + Vec2{0, 220}); // 200 past the top
    driver.RunFrames(3);
    // Pulling down past the top makes the content's y negative, so the sign is turned to compare
    // lengths.
    float pulled = -scroll->Content()->AnchoredPosition().y;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200);
    EXPECT_NEAR(pulled, ScrollRect::RubberDelta(200, 400), 0.01f);
    driver.ScriptPointer(3, PointerPhase::Up, at + Vec2{0, 220});
    driver.RunFrames(90);
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 0, 0.5f);

    // The scroll bar drives the view too.
    scroll->VerticalScrollbar()->SetValue(0.25f);
    EXPECT_NEAR(scroll->Content()->AnchoredPosition().y, 600, 0.5f);
}

TEST_F(UiWidgets, SliderClampsRoundsAndFollowsThePointer) {
    UiCanvas* canvas = MakeScreen();
    Slider* s = UiDefaultControls::CreateSlider(&canvas->GetTransform(), "Volume", {300, 30});
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    std::vector<float> seen;
    s->OnValueChanged.Add([&](float v) { seen.push_back(v); });
    struct Case {
        float Set;
        float Expect;
    };
    // Each set ends on a value other than the one before, so each one is reported, and listeners
    // get the clamped and rounded value, not the one passed in.
    for (Case c : {Case{12, 10}, Case{-3, 0}, Case{4.4f, 4}, Case{4.6f, 5}}) {
        s->SetValue(c.Set);
        EXPECT_EQ(s->Value(), c.Expect) << c.Set;
    }
    EXPECT_EQ(seen, (std::vector<float>{10, 0, 4, 5}));
    // The fill is sized by its anchor, the value's share of the range: 5 of 10 gives 0.5.
    EXPECT_EQ(s->FillRect()->AnchorMax().x, 0.5f);
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(seen.size(), 4u);

    HeadlessDriver driver;
    // The slider is 300 wide around x = 0, so a fifth of the way along is -150 + 60 = -90. On a
    // range of 0 to 10 that is the value 2, and the handle's anchor is at 0.2.
    Vec2 left = ToScreen(*canvas, {-150 + 0.2f * 300, 0});
    driver.ScriptTap(0, left);
    driver.RunFrames(2);
    EXPECT_EQ(s->Value(), 2);
    EXPECT_EQ(s->HandleRect()->AnchorMin().x, 0.2f);
}
