/*
 * Checks how layout groups, size fitters and texts settle on sizes and places. Tests build a group
 * with children of known preferred sizes, run UiSystem::UpdateLayout and compare edges measured
 * from the parent's top-left corner with sums written out by hand. The last test also watches the
 * UiSystem::LayoutRuns counter: it must stand still while nothing changes and grow after a change,
 * and a single pass must give the same geometry as a forced rebuild.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace zv;

namespace {
class UiLayout : public test::UiTest {
protected:
    // Makes a child whose LayoutElement carries the sizes a group reads; a test passes -1 for a
    // size it does not want to prescribe. The child starts at 10 x 10, which matches none of the
    // sizes the tests expect, so a child the layout never sized is noticed.
    RectTransform* Child(RectTransform& parent, const char* name, float prefW, float prefH,
                         float flexW = -1) {
        RectTransform* r =
            RectTransform::Of(*RectTransform::CreateElement(name, &parent.GetTransform(), {10, 10}));
        LayoutElement* e = r->Owner().AddComponent<LayoutElement>();
        e->PreferredWidth = prefW;
        e->PreferredHeight = prefH;
        e->FlexibleWidth = flexW;
        return r;
    }
    // Left and top edges of a child inside its parent, measured from the parent's top-left.
    static Vec2 TopLeft(const RectTransform& child) {
        RectTransform* p = child.ParentRect();
        Rect pr = p->LocalRect();
        Vec2 pos{child.LocalPosition().x, child.LocalPosition().y};
        Rect cr = child.LocalRect();
        return {pos.x + cr.x - pr.x, (pr.y + pr.h) - (pos.y + cr.y + cr.h)};
    }
};
} // namespace

TEST_F(UiLayout, VerticalGroupStacksAndTheFitterSizesToIt) {
    UiCanvas* canvas = MakeScreen();
    RectTransform* list =
        RectTransform::Of(*RectTransform::CreateElement("List", &canvas->GetTransform(), {300, 10}));
    VerticalLayoutGroup* v = list->Owner().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expected places show: 10 from the left, 5 from
    // the top, and 15 closing the height.
    v->Padding = {10, 10, 5, 15};
    v->Spacing = 4;
    ContentSizeFitter* fit = list->Owner().AddComponent<ContentSizeFitter>();
    // Only the height is fitted, so the list keeps its width of 300 and the children get 300 - 10
    // - 10 = 280.
    fit->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* a = Child(*list, "A", -1, 50);
    RectTransform* b = Child(*list, "B", -1, 100);
    RectTransform* hidden = Child(*list, "Hidden", -1, 500);
    hidden->Owner().SetActive(false); // inactive children take no room
    RectTransform* c = Child(*list, "C", -1, 20);
    // Unlike the hidden child, C is active; this flag alone keeps it out of the sum and lets it
    // keep the position set next.
    c->Owner().GetComponent<LayoutElement>()->IgnoreLayout = true;
    c->SetAnchoredPosition({1, 2}); // left alone

    UiSystem::UpdateLayout();
    // Top padding, A, one gap, B and bottom padding make 174. A single gap shows that the two
    // children left out bring no spacing either.
    EXPECT_FLOAT_EQ(list->Size().y, 5 + 50 + 4 + 100 + 15);
    EXPECT_EQ(TopLeft(*a), (Vec2{10, 5}));
    // B starts after the top padding, A and one gap: 5 + 50 + 4 = 59.
    EXPECT_EQ(TopLeft(*b), (Vec2{10, 59}));
    EXPECT_FLOAT_EQ(a->Size().x, 280); // controlled width spans the padding box
    EXPECT_EQ(c->AnchoredPosition(), (Vec2{1, 2}));

    // An added child shows in the sizes at once after an immediate rebuild.
    Child(*list, "D", -1, 30);
    // No UpdateLayout comes in between, so this call alone must notice D and let the fitter grow
    // the list by 4 + 30, to 208.
    UiSystem::ForceRebuildLayoutImmediate(*list);
    EXPECT_FLOAT_EQ(list->Size().y, 5 + 50 + 4 + 100 + 4 + 30 + 15);
}

TEST_F(UiLayout, HorizontalGroupSharesSpareRoomByFlexibleWidth) {
    UiCanvas* canvas = MakeScreen();
    RectTransform* row =
        RectTransform::Of(*RectTransform::CreateElement("Row", &canvas->GetTransform(), {430, 60}));
    HorizontalLayoutGroup* h = row->Owner().AddComponent<HorizontalLayoutGroup>();
    h->Spacing = 10;
    h->ChildForceExpandWidth = false; // only the flexible ones grow
    // Without this the children could be stretched to the row's 60; at their preferred 40 they
    // leave 20 spare, 10 above and 10 below.
    h->ChildForceExpandHeight = false;
    h->ChildAlignment = TextAnchor::MiddleCenter;
    RectTransform* a = Child(*row, "A", 20, 40, 1);
    RectTransform* b = Child(*row, "B", 20, 40, 3);
    // A flexible width of 0 takes no share of the spare room, so this one stays at 60.
    RectTransform* fixed = Child(*row, "Fixed", 60, 40, 0);
    UiSystem::UpdateLayout();
    // 430 - 2 x 10 spacing - 100 preferred = 310 spare, shared 1 : 3.
    EXPECT_FLOAT_EQ(a->Size().x, 20 + 77.5f);
    EXPECT_FLOAT_EQ(b->Size().x, 20 + 232.5f);
    EXPECT_FLOAT_EQ(fixed->Size().x, 60);
    // The children and gaps fill the row exactly, 97.5 + 10 + 252.5 + 10 + 60 = 430, so the last
    // one ends at the right edge.
    EXPECT_FLOAT_EQ(TopLeft(*fixed).x, 430 - 60);
    EXPECT_FLOAT_EQ(a->Size().y, 40);
    EXPECT_FLOAT_EQ(TopLeft(*a).y, 10); // centred vertically
}

// Columns step by 100 + 10 = 110 from x 4 and rows by 50 + 6 = 56 from y 2. From the upper right
// the two columns swap places within their own block, so the first cell is at x 114 and not at the
// right edge of the 400-wide grid. Along the vertical axis, five cells in two columns need three
// rows, so three go down the first column and two down the second.
TEST_F(UiLayout, GridFillsCellsFromItsStartCorner) {
    UiCanvas* canvas = MakeScreen();
    RectTransform* grid =
        RectTransform::Of(*RectTransform::CreateElement("Grid", &canvas->GetTransform(), {400, 10}));
    GridLayoutGroup* g = grid->Owner().AddComponent<GridLayoutGroup>();
    g->CellSize = {100, 50};
    g->Spacing = {10, 6};
    g->Padding = {4, 0, 2, 0};
    g->ConstraintKind = GridLayoutGroup::Constraint::FixedColumnCount;
    g->ConstraintCount = 2;
    grid->Owner().AddComponent<ContentSizeFitter>()->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(Child(*grid, "Cell", -1, -1));

    struct Case {
        GridLayoutGroup::Corner Corner;
        GridLayoutGroup::Axis Axis;
        std::vector<Vec2> Expect; // top-left of each cell
    };
    const Case cases[] = {
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Horizontal,
         {{4, 2}, {114, 2}, {4, 58}, {114, 58}, {4, 114}}},
        {GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::Axis::Horizontal,
         {{114, 2}, {4, 2}, {114, 58}, {4, 58}, {114, 114}}},
        {GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::Axis::Vertical,
         {{4, 2}, {4, 58}, {4, 114}, {114, 2}, {114, 58}}},
    };
    for (const Case& c : cases) {
        g->StartCorner = c.Corner;
        g->StartAxis = c.Axis;
        // The corner and axis are plain fields, so this pass has to pick up their new values by
        // itself. In the first case it must also grow the grid from its starting height of 10 and
        // place the cells by the new one.
        UiSystem::UpdateLayout();
        EXPECT_FLOAT_EQ(grid->Size().y, 2 + 3 * 50 + 2 * 6);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(TopLeft(*cells[i]), c.Expect[i]) << "cell " << i << " corner " << int(c.Corner);
            EXPECT_EQ(cells[i]->Size(), (Vec2{100, 50}));
        }
    }
}

TEST_F(UiLayout, TextsOfferTheirSizeToLayouts) {
    UiCanvas* canvas = MakeScreen();
    Text* t = UiDefaultControls::CreateText(&canvas->GetTransform(), "Label", "one two three", {100, 10}, 24);
    ContentSizeFitter* fit = t->Owner().AddComponent<ContentSizeFitter>();
    fit->HorizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->VerticalFit = ContentSizeFitter::FitMode::PreferredSize;
    UiSystem::UpdateLayout();
    float oneLineW = t->GetRectTransform().Size().x, oneLineH = t->GetRectTransform().Size().y;
    // Loose lower bounds, since the exact size depends on the font; the measured values then serve
    // as the yardstick for the wrapped text.
    EXPECT_GT(oneLineW, 60);
    EXPECT_GT(oneLineH, 20);
    // Wrapped at a fixed width, the height grows by whole lines.
    fit->HorizontalFit = ContentSizeFitter::FitMode::Unconstrained;
    // The fitter has let go of the width, so this one stays. At 45 percent of the full line no two
    // words fit side by side, and the three words take three lines.
    t->GetRectTransform().SetSizeDelta({oneLineW * 0.45f, 10});
    UiSystem::UpdateLayout();
    EXPECT_NEAR(t->GetRectTransform().Size().y, 3 * oneLineH, 0.5f);
}

// The groups run only after a change they read; each change must still show in the very
// pass after it, exactly as a full rebuild would place it.
TEST_F(UiLayout, GroupsRunAgainOnlyAfterAChangeAndPlaceAsAFullRebuildWould) {
    UiCanvas* canvas = MakeScreen();
    struct Tree {
        RectTransform *List, *A, *B, *Hidden;
        Text* Label;
    };
    // Gives each case a fresh list, so no case starts from what an earlier one changed.
    const auto build = [&] {
        Tree t{};
        t.List = RectTransform::Of(*RectTransform::CreateElement("List", &canvas->GetTransform(), {300, 10}));
        VerticalLayoutGroup* v = t.List->Owner().AddComponent<VerticalLayoutGroup>();
        v->Padding = {10, 10, 5, 15};
        v->Spacing = 4;
        v->ChildForceExpandHeight = false;
        t.List->Owner().AddComponent<ContentSizeFitter>()->VerticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        t.A = Child(*t.List, "A", -1, 50);
        t.B = Child(*t.List, "B", -1, 100);
        t.Hidden = Child(*t.List, "Hidden", -1, 500);
        t.Hidden->Owner().SetActive(false);
        t.Label = UiDefaultControls::CreateText(&t.List->GetTransform(), "Label", "one", {100, 10}, 20);
        return t;
    };
    // Several passes, so that work which one pass leaves for the next is finished before the
    // counter is read.
    const auto settle = [] {
        for (int i = 0; i < 4; ++i)
            UiSystem::UpdateLayout();
    };
    struct Geometry {
        Vec2 Anchored, Delta, Local;
    };
    // The fixed order tells which element a failure message means: 0 is the list, then A, B,
    // Hidden and the label.
    const auto geometry = [](const Tree& t) {
        std::vector<Geometry> g;
        for (RectTransform* r : {t.List, t.A, t.B, t.Hidden, &t.Label->GetRectTransform()}) {
            const Vec3 p = r->GetTransform().LocalPosition();
            g.push_back({r->AnchoredPosition(), r->SizeDelta(), {p.x, p.y}});
        }
        return g;
    };

    struct Case {
        const char* Name;
        std::function<void(Tree&)> Change;
        std::function<void(const Tree&)> Check;
    };
    // The height without the label and its gap. The label's height depends on the font, so the
    // checks compare against this with greater or less. Taking A out removes 50 + 4, more than the
    // one-line label and its gap add, so the list falls below 174.
    const float height = 5 + 50 + 4 + 100 + 15;
    const std::vector<Case> cases = {
        {"the group's own width",
         [](Tree& t) {
             // Keeps the fitted height and changes the width alone; A then gets 200 - 20 = 180.
             t.List->SetSizeDelta({200, t.List->SizeDelta().y});
         },
         [](const Tree& t) { EXPECT_FLOAT_EQ(t.A->Size().x, 180); }},
        {"a child shown", [](Tree& t) { t.Hidden->Owner().SetActive(true); },
         [&](const Tree& t) { EXPECT_GT(t.List->Size().y, height + 500); }},
        {"the sibling order", [](Tree& t) { t.B->GetTransform().SetAsFirstSibling(); },
         [](const Tree& t) {
             EXPECT_EQ(TopLeft(*t.B), (Vec2{10, 5}));
         }},
        {"a child taken out", [&](Tree& t) { t.A->GetTransform().SetParent(&canvas->GetTransform(), false); },
         [&](const Tree& t) { EXPECT_LT(t.List->Size().y, height); }},
        {"a text's lines", [](Tree& t) { t.Label->SetText("one\ntwo\nthree"); },
         [&](const Tree& t) { EXPECT_GT(t.Label->GetRectTransform().Size().y, 3 * 20.0f); }},
        {"a placed child moved directly",
         [](Tree& t) {
             t.A->GetTransform().SetLocalPosition(t.A->GetTransform().LocalPosition() + Vec3{40, 0, 0});
         },
         [](const Tree& t) {
             EXPECT_EQ(TopLeft(*t.A), (Vec2{10, 5}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tree t = build();
        settle();
        const std::uint64_t runs = UiSystem::LayoutRuns();
        settle();
        // Four more passes over an unchanged tree must not run a group once.
        EXPECT_EQ(UiSystem::LayoutRuns(), runs) << "nothing changed, yet the groups ran";

        c.Change(t);
        // Exactly one pass, as the change has to show in full right away and not settle over
        // several frames.
        UiSystem::UpdateLayout();
        EXPECT_GT(UiSystem::LayoutRuns(), runs);
        c.Check(t);
        const std::vector<Geometry> once = geometry(t);
        // Builds the reference by force; the second rebuild starts from the sizes the first one
        // found.
        UiSystem::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
        UiSystem::ForceRebuildLayoutImmediate(canvas->GetRectTransform());
        UiSystem::UpdateLayout();
        const std::vector<Geometry> rebuilt = geometry(t);
        for (std::size_t i = 0; i < once.size(); ++i) {
            EXPECT_EQ(once[i].Anchored, rebuilt[i].Anchored) << "element " << i;
            EXPECT_EQ(once[i].Delta, rebuilt[i].Delta) << "element " << i;
            EXPECT_EQ(once[i].Local, rebuilt[i].Local) << "element " << i;
        }
        // In the case that takes A out, A hangs under the canvas and would outlive the list. This
        // has to be found out before the list is destroyed, because in the other cases A goes with
        // it and t.A can no longer be read.
        GameObject* outside =
            t.A->GetTransform().Parent() == &t.List->GetTransform() ? nullptr : &t.A->Owner();
        GameObject::DestroyImmediate(&t.List->Owner());
        if (outside) GameObject::DestroyImmediate(outside);
        // Lets the canvas settle without the destroyed tree before the next case builds its own.
        settle();
    }
}
