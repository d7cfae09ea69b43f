// The shared controls built in code: the tab look by state, the grid's line feed and the
// no-drag scroll view's rules, and the wheel over every kind of list the screens use.
#include <climits>
#include <functional>
#include <string>

#include "engine/core/FramePasses.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "game/ui/UIButtonLook.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "tests/game/ui/GameUiTest.h"

namespace gameui::test {
namespace {

using zv::Color;
using zv::Vec2;

// Helpers shared by the control tests: one canvas per object world, and plain elements of a given
// size.
class Controls : public GameUiTest {
protected:
    zv::UiCanvas* Canvas() {
        // Made on first use and remembered. A test that resets the objects midway must also null
        // m_Canvas, or the next call returns a canvas that is gone.
        if (!m_Canvas) m_Canvas = zv::UiCanvas::Create("Canvas");
        return m_Canvas;
    }
    zv::RectTransform* Element(const std::string& name, zv::Transform* parent, Vec2 size) {
        return zv::RectTransform::Of(*zv::RectTransform::CreateElement(name, parent, size));
    }
};

TEST_F(Controls, SelectButtonShowsItsStateImageMajor) {
    zv::Transform* root = &Canvas()->GetTransform();
    auto* b = Element("Tab", root, {200, 80})->Owner().AddComponent<UISelectButton>();
    zv::Image* bg = b->Owner().AddComponent<zv::Image>();
    zv::Text* label = zv::UiDefaultControls::CreateText(&b->GetTransform(), "Label", "", {180, 60});
    zv::Image* icon = zv::UiDefaultControls::CreateImage(&b->GetTransform(), "Icon", {40, 40});
    zv::Image* mark = zv::UiDefaultControls::CreateImage(&b->GetTransform(), "Mark", {40, 10});
    b->bg = zv::Ref<zv::Image>(bg);
    b->text = zv::Ref<zv::Text>(label);
    b->colorBg = {Color{0.5f, 0.5f, 0.5f, 1}, Color{1, 1, 1, 1}};
    b->colorText = {Color{0.3f, 0.3f, 0.3f, 1}, Color{1, 0.9f, 0.8f, 1}};
    // The sprites lie image after image, two states each, so the index is state + image x 2. In
    // state 1 the icon takes 1 (icon1) and the mark takes 1 + 2 = 3 (mark1).
    b->images = {zv::Ref<zv::Image>(icon), zv::Ref<zv::Image>(mark)};
    for (const char* path : {"icon0", "icon1", "mark0", "mark1"})
        b->sprites.push_back(zv::UiSprite{path, {}, false});

    struct Case {
        int state;
        Color bgColor, textColor; // what the colours read afterwards
        const char* icon;
        const char* mark;
    };
    // The order matters: state 0 comes just before state 2, so whatever state 2 leaves alone still
    // shows the look of state 0. The icon's index 2 is in range there and lands on the mark's
    // first sprite.
    const Case cases[] = {
        {1, b->colorBg[1], b->colorText[1], "icon1", "mark1"},
        {0, b->colorBg[0], b->colorText[0], "icon0", "mark0"},
        // Past the colour arrays: colours stay, the sprites in range still change; the
        // mark's sprite (index 2 + 1 x 2 = 4) lies past the array and stays as it was.
        {2, b->colorBg[0], b->colorText[0], "mark0", "mark0"},
    };
    for (const Case& c : cases) {
        b->SetState(c.state);
        EXPECT_EQ(bg->GetColor(), c.bgColor) << c.state;
        EXPECT_EQ(label->GetColor(), c.textColor) << c.state;
        EXPECT_EQ(icon->Sprite().Path, c.icon) << c.state;
        EXPECT_EQ(mark->Sprite().Path, c.mark) << c.state;
    }
    // Sets the label's text and the state in one call. The text is outside ASCII, so it also has
    // to come through unchanged.
    b->SetColorState("角色", 1);
    EXPECT_EQ(label->GetText(), "角色");
    EXPECT_EQ(icon->Sprite().Path, "icon1");
}

TEST_F(Controls, ButtonLookFollowsTheButtonsState) {
    zv::Button* button = zv::UiDefaultControls::CreateButton(&Canvas()->GetTransform(), "Ok", "OK");
    auto* look = button->Owner().AddComponent<UIButtonLook>();
    look->Normal = {"n", {}, false};
    look->Hover = {"h", {}, false};
    look->Pressed = {"p", {}, false};
    look->Disabled = {"d", {}, false};
    zv::Image* face = button->Owner().GetComponent<zv::Image>();
    // The rim is a second image that follows the same button through Control. It has a sprite for
    // hovering only, and in states without a sprite its image is switched off.
    zv::Image* rim = zv::UiDefaultControls::CreateImage(&button->GetTransform(), "Rim", {10, 10});
    auto* rimLook = rim->Owner().AddComponent<UIButtonLook>();
    rimLook->Control = zv::Ref<zv::Selectable>(button);
    rimLook->Hover = {"rim", {}, false};
    zv::RunStartPass();

    zv::PointerEventData e;
    struct Step {
        std::function<void()> Act;
        const char* face;
        bool rimShown;
    };
    // The steps build on each other, each starting from the state the last one left. Pressing wins
    // over hovering, releasing inside the button returns to hovering, and leaving it returns to
    // normal.
    const Step steps[] = {
        {[] {}, "n", false},
        {[&] { button->OnPointerEnter(e); }, "h", true},
        {[&] { button->OnPointerDown(e); }, "p", false},
        {[&] { button->OnPointerUp(e); }, "h", true},
        {[&] { button->OnPointerExit(e); }, "n", false}, // selected by the press: looks normal
        {[&] { button->SetInteractable(false); }, "d", false},
    };
    int i = 0;
    for (const Step& step : steps) {
        step.Act();
        // No frames run in this test, so both looks are brought up to date by hand after each
        // step.
        look->Refresh();
        rimLook->Refresh();
        EXPECT_EQ(face->Sprite().Path, step.face) << "step " << i;
        EXPECT_EQ(rim->Enabled(), step.rimShown) << "step " << i;
        ++i;
    }
}

TEST_F(Controls, GridLineFeedPlacesAndMeasuresTheSameRows) {
    struct Case {
        int lineFeed, children;
        std::vector<int> rows; // row of each child from the top, upper start corner
        int usedRows;          // the height asked for and the flip of the lower corner
    };
    // With four columns and a line feed of 5, children 0 to 3 fill row 0, child 4 stands alone in
    // row 1, and the feed sends children 5 to 7 to row 2. With 3 and five children the feed comes
    // before the row is full: three in row 0, two in row 1.
    const Case cases[] = {
        {5, 8, {0, 0, 0, 0, 1, 2, 2, 2}, 3},
        {4, 8, {0, 0, 0, 0, 1, 1, 1, 1}, 2}, // a whole row: no empty row between
        {8, 8, {0, 0, 0, 0, 1, 1, 1, 1}, 2}, // at the child count: the plain grid
        {9, 8, {0, 0, 0, 0, 1, 1, 1, 1}, 2},
        {0, 8, {0, 0, 0, 0, 1, 1, 1, 1}, 2}, // off
        {3, 5, {0, 0, 0, 1, 1}, 2},
    };
    // Columns for the first case only: child 5 starts again at column 0 although its predecessor's
    // row still had room.
    const std::vector<int> columns5_8 = {0, 1, 2, 3, 0, 0, 1, 2};
    for (bool lower : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "line feed " << c.lineFeed << ", " << c.children << " children"
                                            << (lower ? ", lower-left" : ", upper-left"));
            // Each case starts from an empty world. The cached canvas went with the reset, so it
            // is forgotten and made anew.
            zv::ResetObjects();
            zv::UiSystem::Reset();
            m_Canvas = nullptr;
            zv::RectTransform* rt = Element("Grid", &Canvas()->GetTransform(), {440, 600});
            auto* grid = rt->Owner().AddComponent<MyGridLayout>();
            grid->CellSize = {100, 100};
            grid->Spacing = {10, 10};
            grid->Padding = {0, 0, 0, 0};
            grid->ConstraintKind = zv::GridLayoutGroup::Constraint::FixedColumnCount;
            grid->ConstraintCount = 4;
            grid->StartCorner =
                lower ? zv::GridLayoutGroup::Corner::LowerLeft : zv::GridLayoutGroup::Corner::UpperLeft;
            for (int i = 0; i < c.children; ++i)
                Element("Cell" + std::to_string(i), &rt->GetTransform(), {10, 10});
            grid->SetLineFeedNum(c.lineFeed);
            // Each row takes 100 plus a gap of 10, less the gap after the last one: three rows ask
            // for 320, two for 210.
            EXPECT_FLOAT_EQ(zv::LayoutUtility::PreferredSize(*rt, 1), 110.0f * float(c.usedRows) - 10);
            for (int i = 0; i < c.children; ++i) {
                zv::RectTransform* cell = rt->Child(std::size_t(i));
                // Top-left corner of the cell, from the grid's top-left.
                const Vec2 p = cell->AnchoredPosition();
                // Works back from the cell's centre to its place in the grid. A centre at (160,
                // -270) gives column (160 - 50) / 110 = 1 and row (270 - 50) / 110 = 2; the added
                // half rounds instead of cutting off small float errors.
                const int column = int((p.x - 50) / 110 + 0.5f), row = int((-p.y - 50) / 110 + 0.5f);
                // From the lower corner the rows are mirrored within the rows in use: of three,
                // row 0 becomes 2 and row 2 becomes 0. A wrong row count would therefore shift
                // every cell.
                const int want = lower ? c.usedRows - 1 - c.rows[std::size_t(i)] : c.rows[std::size_t(i)];
                EXPECT_EQ(row, want) << "child " << i;
                if (c.lineFeed == 5 && c.children == 8) {
                    EXPECT_EQ(column, columns5_8[std::size_t(i)]) << "child " << i;
                }
                // The cells were made 10 x 10, so this size can only have come from the grid.
                EXPECT_EQ(cell->Size(), (Vec2{100, 100}));
            }
        }
}

TEST_F(Controls, GridFlexibleHeightCountsTheLineFeed) {
    // No column count is fixed here, so the columns follow from the width: 4 x 100 + 3 x 10 = 430
    // fits four exactly.
    zv::RectTransform* rt = Element("Grid", &Canvas()->GetTransform(), {430, 300});
    auto* grid = rt->Owner().AddComponent<MyGridLayout>();
    grid->CellSize = {100, 100};
    grid->Spacing = {10, 10};
    for (int i = 0; i < 8; ++i)
        Element("Cell" + std::to_string(i), &rt->GetTransform(), {10, 10});
    grid->SetLineFeedNum(5); // 430 wide: four a row
    EXPECT_FLOAT_EQ(zv::LayoutUtility::PreferredSize(*rt, 1), 110.0f * 3 - 10);
    // With the feed off, the same eight children need two rows again, so the measured height must
    // not keep the earlier value.
    grid->SetLineFeedNum(0);
    EXPECT_FLOAT_EQ(zv::LayoutUtility::PreferredSize(*rt, 1), 110.0f * 2 - 10);
}

class NoDragView : public Controls {
protected:
    // A 300 x 300 view over content of the given size, anchored at its top-left.
    ScrollViewNoDrag* Make(Vec2 contentSize) {
        zv::RectTransform* view = Element("View", &Canvas()->GetTransform(), {300, 300});
        view->Owner().AddComponent<zv::Image>();
        auto* s = view->Owner().AddComponent<ScrollViewNoDrag>();
        zv::RectTransform* content = Element("Content", &view->GetTransform(), contentSize);
        // Anchored and pivoted at the top left, the content's y reads directly as the distance
        // scrolled: 0 at the top and, for content 900 high in this view, 900 - 300 = 600 at the
        // end.
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        s->SetContent(content);
        return s;
    }
    // Runs whole main loop frames of a sixtieth of a second, so 20 of them are a third of a
    // second.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            zv::MainLoop::Frame(1.0f / 60);
    }
};

TEST_F(NoDragView, CodeMovesSpringBackOrClamp) {
    ScrollViewNoDrag* s = Make({300, 900});
    s->Horizontal = false;
    int changes = 0;
    s->OnValueChanged.Add([&](Vec2) { ++changes; });
    // The first frames settle the layout and may raise changes of their own, so the count is
    // cleared before the quiet stretch is measured.
    Frames(2);
    changes = 0;
    Frames(5);
    EXPECT_EQ(changes, 0) << "nothing moved, nothing raised";

    // Half of the 600 units of scroll range is 300.
    s->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(s->Content()->AnchoredPosition().y, 300, 0.01f);
    Frames(1);
    EXPECT_EQ(changes, 1);

    // Placed past the end by velocity: elastic springs back within a few smoothing times.
    s->SetVelocity({0, 6000});
    // Two readings of one movement: after a third of a second the content is still beyond 600, and
    // 40 frames later it has come back to the end.
    Frames(20);
    EXPECT_GT(s->Content()->AnchoredPosition().y, 600);
    Frames(40);
    EXPECT_NEAR(s->Content()->AnchoredPosition().y, 600, 0.5f);

    // Clamped: put back inside in the same frame's late update.
    s->Movement = zv::ScrollRect::MovementType::Clamped;
    // 200 units beyond the end at 600, which only the clamping can take back within one frame.
    s->Content()->SetAnchoredPosition({0, 800});
    Frames(1);
    EXPECT_NEAR(s->Content()->AnchoredPosition().y, 600, 0.01f);
    // Inertia runs on real time: a stopped clock still decelerates and moves.
    s->SetVerticalNormalizedPosition(1);
    s->SetVelocity({0, 300});
    // Ten frames at 300 units a second could cover 50 units at most, so a move of more than 10
    // shows motion while leaving room for the deceleration.
    zv::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_GT(s->Content()->AnchoredPosition().y, 10);
    EXPECT_LT(s->Velocity().y, 300);
    // The time scale is global and would otherwise stay at zero for the tests that follow.
    zv::Time::SetTimeScale(1);
}

TEST_F(NoDragView, BarsFollowTheirVisibilityRules) {
    struct Case {
        Vec2 content;
        zv::ScrollRect::ScrollbarVisibility rule;
        bool vertical;
        bool shown;
    };
    using V = zv::ScrollRect::ScrollbarVisibility;
    // The view is 300 high. Content of 200 fits, so AutoHide hides the bar, and an overflow of
    // only 0.005 still counts as fitting. With vertical scrolling off, even a permanent bar is
    // hidden.
    const Case cases[] = {
        {{300, 900}, V::Permanent, true, true},   {{300, 200}, V::Permanent, true, true},
        {{300, 900}, V::Permanent, false, false}, {{300, 900}, V::AutoHide, true, true},
        {{300, 200}, V::AutoHide, true, false},   {{300, 300.005f}, V::AutoHide, true, false},
    };
    for (const Case& c : cases) {
        zv::ResetObjects();
        zv::UiSystem::Reset();
        m_Canvas = nullptr;
        ScrollViewNoDrag* s = Make(c.content);
        s->Vertical = c.vertical;
        s->VerticalVisibility = c.rule;
        zv::Scrollbar* bar = zv::UiDefaultControls::CreateScrollbar(&s->GetTransform(), "Bar");
        s->SetVerticalScrollbar(bar);
        Frames(2);
        EXPECT_EQ(bar->Owner().ActiveSelf(), c.shown)
            << c.content.y << " " << int(c.rule) << " " << c.vertical;
        if (c.content.y < 300) {
            EXPECT_FLOAT_EQ(s->VerticalNormalizedPosition(), 0) << "smaller content reads 0 or 1";
        }
    }

    // Expanding: the viewport takes the room of a hidden bar, and gives it back when shown.
    zv::ResetObjects();
    zv::UiSystem::Reset();
    m_Canvas = nullptr;
    ScrollViewNoDrag* s = Make({280, 200});
    // Starts 280 wide, so the 300 expected below shows that the viewport was widened and not
    // merely left as it was.
    zv::RectTransform* viewport = Element("Viewport", &s->GetTransform(), {280, 300});
    s->Content()->GetTransform().SetParent(&viewport->GetTransform(), false);
    s->SetViewport(viewport);
    zv::Scrollbar* bar = zv::UiDefaultControls::CreateScrollbar(&s->GetTransform(), "Bar", {20, 300});
    s->SetVerticalScrollbar(bar);
    s->VerticalVisibility = V::AutoHideAndExpandViewport;
    // The bar is 20 wide, so a shown bar costs the viewport 20 + 4 = 24 units and leaves 276.
    s->VerticalScrollbarSpacing = 4;
    Frames(2);
    EXPECT_FALSE(bar->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(viewport->Size().x, 300);
    // Content of 900 no longer fits the height of 300, so the bar has to return and claim its
    // room.
    s->Content()->SetSizeDelta({280, 900});
    Frames(2);
    EXPECT_TRUE(bar->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(viewport->Size().x, 300 - 24);
}

// A drag over the view is not its own: it reaches the standard scroll view around it.
TEST_F(NoDragView, DragGoesOnToTheViewAroundIt) {
    zv::UiEventSystem::Create();
    zv::ScrollRect* outer =
        zv::UiDefaultControls::CreateScrollView(&Canvas()->GetTransform(), "Outer", {400, 400});
    outer->Content()->SetSizeDelta({0, 1200});
    // Without inertia the outer content moves by the drag alone and does not coast on after the
    // release.
    outer->Inertia = false;
    ScrollViewNoDrag* inner = Make({300, 900});
    // The inner view has to sit inside the outer one's content, since an event it does not handle
    // goes to its ancestors.
    inner->GetTransform().SetParent(&outer->Content()->GetTransform(), false);
    inner->GetRectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    inner->GetRectTransform().SetAnchoredPosition({0, -200});
    zv::HeadlessDriver driver;
    // Lays everything out once, so that the centre and the starting positions read next are the
    // settled ones.
    driver.RunFrames(1);
    const Vec2 from = Centre(inner->GetRectTransform());
    const float innerBefore = inner->Content()->AnchoredPosition().y;
    const float outerBefore = outer->Content()->AnchoredPosition().y;
    // Script frames count from the driver's start, and frame 0 has already run. The press is on
    // frame 1, the moves on 2 to 6 in steps of 20 pixels, the release on 7, and eight more frames
    // play all of it.
    driver.ScriptPointer(1, zv::PointerPhase::Down, from);
    for (int i = 1; i <= 5; ++i)
        driver.ScriptPointer(1 + std::uint64_t(i), zv::PointerPhase::Move, from + Vec2{0, -20.0f * float(i)});
    driver.ScriptPointer(7, zv::PointerPhase::Up, from + Vec2{0, -100});
    driver.RunFrames(8);
    // Compared exactly: the inner content may not move even slightly, while the outer one must
    // travel more than half of the 100 pixels dragged.
    EXPECT_EQ(inner->Content()->AnchoredPosition().y, innerBefore);
    EXPECT_GT(outer->Content()->AnchoredPosition().y, outerBefore + 50)
        << "window pixels down move the content up";
}

TEST_F(NoDragView, WithoutContentNothingHappens) {
    ScrollViewNoDrag* s = Make({300, 900});
    // Wheel, velocity and the per-frame update are then tried in turn; each has to cope with null
    // content and raise no change.
    s->SetContent(nullptr);
    int changes = 0;
    s->OnValueChanged.Add([&](Vec2) { ++changes; });
    zv::PointerEventData wheel;
    wheel.ScrollDelta = {0, -3};
    s->OnScroll(wheel);
    s->SetVelocity({0, 500});
    Frames(3);
    EXPECT_EQ(changes, 0);
}

// Every later list relies on the wheel: the standard scroll view, the no-drag view and
// the dropdown's open list all move by one step of their sensitivity.
TEST_F(Controls, WheelMovesEveryKindOfList) {
    zv::UiEventSystem::Create();
    zv::Transform* root = &Canvas()->GetTransform();
    zv::ScrollRect* standard = zv::UiDefaultControls::CreateScrollView(root, "Standard", {300, 300});
    standard->GetRectTransform().SetAnchoredPosition({-160, 300});
    standard->Content()->SetSizeDelta({0, 900});
    standard->ScrollSensitivity = 25;

    zv::RectTransform* view = Element("NoDrag", root, {300, 300});
    // The two views lie side by side, so the pointer over one centre is not over the other.
    view->SetAnchoredPosition({160, 300});
    view->Owner().AddComponent<zv::Image>();
    auto* noDrag = view->Owner().AddComponent<ScrollViewNoDrag>();
    zv::RectTransform* content = Element("Content", &view->GetTransform(), {300, 900});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    // With anchors stretched across the width, the size is an addition to the parent's width. The
    // 300 from creation would make the content twice as wide, so it is set to 0 here.
    content->SetSizeDelta({0, 900});
    noDrag->SetContent(content);
    noDrag->ScrollSensitivity = 25;

    zv::Dropdown* dd = zv::UiDefaultControls::CreateDropdown(root, "Dropdown", {240, 50}, 200);
    dd->GetRectTransform().SetAnchoredPosition({0, -100});
    // Enough options for the open list to have something to scroll.
    for (int i = 0; i < 10; ++i)
        dd->AddOptions({"Option " + std::to_string(i)});

    zv::HeadlessDriver driver;
    // Moves the wheel by one notch over the middle of a view and expects its content to move by
    // that view's own sensitivity, so lists with different settings can share it.
    auto wheelStep = [&](zv::ScrollRect* s) {
        SCOPED_TRACE(s->Owner().Name());
        const float before = s->Content()->AnchoredPosition().y;
        // Hovering gets a frame of its own before the wheel is queued, so the pointer is already
        // over the view when the wheel arrives.
        zv::UiInput::QueueHover(Centre(s->GetRectTransform()));
        driver.RunFrames(1);
        zv::UiInput::QueueWheel({0, -1});
        driver.RunFrames(1);
        EXPECT_NEAR(s->Content()->AnchoredPosition().y, before + s->ScrollSensitivity, 0.5f);
    };
    driver.RunFrames(1);
    wheelStep(standard);
    wheelStep(noDrag);
    // The open list covers the screen with its blocker; the wheel over the list still reaches it.
    driver.ScriptTap(driver.FramesRun(), Centre(dd->GetRectTransform()));
    // The tap is scripted from the next frame to run, and these frames let it finish and the list
    // open before it is looked up.
    driver.RunFrames(3);
    ASSERT_TRUE(dd->IsExpanded());
    // The list exists only while the dropdown is open, so it is fetched after the check that it
    // expanded.
    zv::ScrollRect* list = dd->List()->GetComponentInChildren<zv::ScrollRect>();
    ASSERT_NE(list, nullptr);
    wheelStep(list);
}

} // namespace
} // namespace gameui::test
