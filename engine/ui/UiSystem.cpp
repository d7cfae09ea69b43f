/*
 * Keeps the list of canvases and turns it into a flat draw list that both drawing and pointer hits
 * use. UpdateLayout runs a Pass: it sorts the canvases, lets fitters and layout groups write sizes
 * and positions where needed, then Walk goes down each tree, caching rectangles and screen
 * matrices and adding items and clips. The list is rebuilt on each pass, and it holds raw
 * pointers, so a canvas that goes away must be removed. Raycast reads the same list backwards,
 * from the topmost item down.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/widgets/RectMask.h"

namespace zv {

namespace {
const EngineReset s_EngineReset{ResetRank::Services, [] { UiSystem::Reset(); }};
} // namespace

std::vector<UiCanvas*> UiSystem::s_Canvases;
std::vector<UiDrawItem> UiSystem::s_Items;
std::vector<Rect> UiSystem::s_Clips;
std::vector<RectTransform*> UiSystem::s_LayoutNodes;
std::vector<UiSystem::Placed> UiSystem::s_BeforeRun;
// s_Dirty asks for a layout run and also makes Raycast refresh the list first; s_LayoutDirty alone
// waits for the next UpdateLayout.
bool UiSystem::s_Dirty = true;
bool UiSystem::s_LayoutDirty = true;
bool UiSystem::s_PlacedMoved = false;
std::uint64_t UiSystem::s_LayoutHierarchy = 0;
std::uint64_t UiSystem::s_LayoutRuns = 0;

namespace {

Vec2 s_ScreenSize{UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT};
const Camera2D* s_WorldCamera = nullptr;

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give zero size, not a negative one: spans 0 to 10 and 20 to 30
    // yield x 20 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

Vec2 UiSystem::ScreenSize() {
    return s_ScreenSize;
}

void UiSystem::SetScreenSize(Vec2 size) {
    // An empty size is ignored, so the last usable one stays in force.
    if (size.x <= 0 || size.y <= 0) return;
    if (!(size == s_ScreenSize)) s_Dirty = true;
    s_ScreenSize = size;
}

const Camera2D* UiSystem::DefaultWorldCamera() {
    return s_WorldCamera;
}

void UiSystem::SetDefaultWorldCamera(const Camera2D* camera) {
    s_WorldCamera = camera;
}

void UiSystem::AddCanvas(UiCanvas* canvas) {
    if (std::find(s_Canvases.begin(), s_Canvases.end(), canvas) == s_Canvases.end())
        s_Canvases.push_back(canvas);
    s_Dirty = true;
}

void UiSystem::RemoveCanvas(UiCanvas* canvas) {
    std::erase(s_Canvases, canvas);
    // The draw list may still point at this canvas's graphics; the mark makes Raycast rebuild it
    // before reading any item.
    s_Dirty = true;
}

void UiSystem::Reset() {
    s_Canvases.clear();
    s_Items.clear();
    s_Clips.clear();
    s_LayoutNodes.clear();
    s_BeforeRun.clear();
    s_ScreenSize = {UiCanvas::REFERENCE_WIDTH, UiCanvas::REFERENCE_HEIGHT};
    s_WorldCamera = nullptr;
    s_Dirty = true;
    s_LayoutDirty = true;
    s_PlacedMoved = false;
}

void UiSystem::SortCanvases() {
    // World canvases first (under the screens), then overlays by sort order, ties by age.
    // An insertion sort: a handful of canvases, already in order nearly every frame, and
    // unlike std::stable_sort it needs no buffer.
    auto before = [](const UiCanvas* a, const UiCanvas* b) {
        bool wa = a->Mode() == UiCanvas::RenderMode::WorldSpace,
             wb = b->Mode() == UiCanvas::RenderMode::WorldSpace;
        if (wa != wb) return wa;
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return a->Serial() < b->Serial();
    };
    for (std::size_t i = 1; i < s_Canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && before(s_Canvases[j], s_Canvases[j - 1]); --j)
            std::swap(s_Canvases[j], s_Canvases[j - 1]);
}

void UiSystem::CollectLayout(RectTransform& rt) {
    // An inactive element drops its whole subtree from the layout, as Walk does for drawing.
    if (!rt.Owner().ActiveSelf()) return;
    bool hasGroup = rt.Layout() && rt.Layout()->Enabled();
    bool hasFitter = rt.Fitter() && rt.Fitter()->Enabled();
    // The element is added before its children, so parents come ahead of their descendants in the
    // list. RunLayout relies on this order.
    if (hasGroup || hasFitter) s_LayoutNodes.push_back(&rt);
    for (Transform* t : rt.GetTransform().Children())
        if (RectTransform* c = RectTransform::Of(t->Owner())) CollectLayout(*c);
}

void UiSystem::RunLayout(RectTransform& root, bool record) {
    s_LayoutNodes.clear();
    CollectLayout(root);
    if (s_LayoutNodes.empty()) return;
    // Notes the values of each node and its direct children, which are what fitters and groups
    // place. An element may be noted twice, as a child and as a node; both entries hold the same
    // values, since nothing has been written yet.
    if (record) {
        const auto keep = [](RectTransform& r) {
            s_BeforeRun.push_back(
                {&r, r.AnchorMin(), r.AnchorMax(), r.Pivot(), r.AnchoredPosition(), r.SizeDelta()});
        };
        for (RectTransform* node : s_LayoutNodes) {
            keep(*node);
            for (Transform* t : node->GetTransform().Children())
                if (RectTransform* c = RectTransform::Of(t->Owner())) keep(*c);
        }
    }
    // The x axis is finished before y starts, so heights can depend on final widths. For each
    // axis, needs are gathered from the end of the list, then sizes are handed out from the front:
    // with panel, row, cell, the cell is asked first and the panel is set first.
    for (int axis = 0; axis < 2; ++axis) {
        for (std::size_t i = s_LayoutNodes.size(); i-- > 0;) {
            LayoutGroup* g = s_LayoutNodes[i]->Layout();
            if (g && g->Enabled()) g->CalculateLayoutInput(axis);
        }
        for (RectTransform* rt : s_LayoutNodes) {
            ContentSizeFitter* f = rt->Fitter();
            // The fitter goes before the group on the same element, so the group places children
            // in the size the fitter leaves.
            if (f && f->Enabled()) f->SetLayout(axis);
            LayoutGroup* g = rt->Layout();
            if (g && g->Enabled()) g->SetLayout(axis);
        }
    }
}

bool UiSystem::LeftChanged() {
    for (const Placed& p : s_BeforeRun) {
        const RectTransform& r = *p.Rect;
        // The comparison is exact, so even a tiny difference asks for another run. Runs stop once
        // one leaves these values as it found them.
        if (!(r.AnchorMin() == p.AnchorMin) || !(r.AnchorMax() == p.AnchorMax) || !(r.Pivot() == p.Pivot) ||
            !(r.AnchoredPosition() == p.Anchored) || !(r.SizeDelta() == p.Delta))
            return true;
    }
    return false;
}

void UiSystem::ForceRebuildLayoutImmediate(RectTransform& rect) {
    // Only the elements' own settings change here; cached rectangles, screen matrices and the draw
    // list follow at the next UpdateLayout.
    RunLayout(rect);
}

void UiSystem::Walk(RectTransform& rt, RectTransform* parent, UiCanvas& canvas, const Affine2& parentToScreen,
                    float alpha, bool blocks, int clip) {
    const Transform& t = rt.GetTransform();
    Rect local;
    Affine2 toScreen;
    // A canvas nested in this one fails the second test and is placed like any other element.
    if (!parent || rt.OwnCanvas() == &canvas) {
        // The canvas root: its rectangle is the canvas, its space the canvas space.
        local = rt.LocalRectIn({});
        toScreen = parentToScreen;
    } else {
        const Rect& pr = parent->CachedRect();
        local = rt.LocalRectIn({pr.w, pr.h});
        // A group puts its children back in place each time it runs: one moved directly
        // goes back as before, in this very pass.
        if (rt.SyncTransformIn(pr) && parent->Layout() && parent->Layout()->Enabled()) s_PlacedMoved = true;
        // The local matrix applies first, then the parent's, so a parent's move or scale carries
        // its whole subtree.
        toScreen = parentToScreen * rt.LocalMatrixIn(pr);
    }
    // This has to come before the children are walked, as they read this element's cached
    // rectangle to place themselves.
    rt.SetScreenMatrix(toScreen, local);

    if (CanvasGroup* g = rt.Group(); g && g->Enabled()) {
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner group
        // ignores its parents. The values are passed by copy, so siblings are not affected.
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
        blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : blocks && g->BlocksRaycasts();
    }
    // Added before the children, so they draw over it. The element's own mask is applied further
    // down and clips only its children, not this graphic.
    if (UiGraphic* gr = rt.Graphic(); gr && gr->Enabled())
        s_Items.push_back({gr, &canvas, alpha, clip, blocks});
    if (RectMask* m = rt.Mask(); m && m->Enabled()) {
        Rect r = UiDraw::ScreenBounds(toScreen, local);
        // A nested mask can only narrow the clip it sits in. Items keep an index, not a pointer,
        // because s_Clips may move as it grows.
        if (clip >= 0) r = Intersect(r, s_Clips[std::size_t(clip)]);
        s_Clips.push_back(r);
        clip = int(s_Clips.size()) - 1;
    }
    for (Transform* child : t.Children()) {
        if (!child->Owner().ActiveSelf()) continue;
        if (RectTransform* c = RectTransform::Of(child->Owner()))
            Walk(*c, &rt, canvas, toScreen, alpha, blocks, clip);
    }
}

void UiSystem::UpdateLayout() {
    const bool layout = s_Dirty || s_LayoutDirty || s_LayoutHierarchy != Transform::HierarchyChanges();
    Pass(layout);
    // A plain walk found a group's child moved by hand, so the pass is repeated with layout to put
    // it back. There is no third pass; what still changes waits for the next call.
    if (!layout && s_PlacedMoved) Pass(true);
    s_Dirty = false;
}

void UiSystem::Pass(bool layout) {
    if (layout) {
        // Both are taken before the groups run, so a hierarchy change made during the run still
        // counts as new next time.
        s_LayoutHierarchy = Transform::HierarchyChanges();
        s_LayoutDirty = false;
        ++s_LayoutRuns;
    }
    s_PlacedMoved = false;
    SortCanvases();
    s_Items.clear();
    s_Clips.clear();
    for (UiCanvas* canvas : s_Canvases) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        RectTransform& root = canvas->GetRectTransform();
        if (layout) {
            // One flag serves all canvases, so a mark left by an earlier one in this pass has to
            // survive this one.
            const bool marked = s_LayoutDirty;
            s_BeforeRun.clear();
            RunLayout(root, true);
            // What the groups wrote on the way (a grid places along x, then along both axes)
            // does not count; what they left changed calls for one more run.
            s_LayoutDirty = marked || LeftChanged();
        }
        // World canvases start unclipped with -1; overlays start inside their screen rectangle,
        // and masks narrow it from there.
        int clip = -1;
        if (canvas->Mode() == UiCanvas::RenderMode::ScreenOverlay) {
            s_Clips.push_back(canvas->ScreenRect());
            clip = int(s_Clips.size()) - 1;
        }
        const Transform* above = root.GetTransform().Parent();
        Walk(root, above ? RectTransform::Of(above->Owner()) : nullptr, *canvas, canvas->CanvasToScreen(),
             1.0f, true, clip);
    }
}

UiGraphic* UiSystem::Raycast(Vec2 screen) {
    if (s_Dirty) UpdateLayout();
    for (std::size_t i = s_Items.size(); i-- > 0;) {
        const UiDrawItem& item = s_Items[i];
        UiGraphic* g = item.Graphic;
        if (!item.Blocks || !g->RaycastTarget() || !g->IsActiveAndEnabled()) continue;
        // A part hidden by a mask or outside the overlay takes no hits, so the pointer falls
        // through to what lies below.
        if (item.Clip >= 0 && !s_Clips[std::size_t(item.Clip)].Contains(screen)) continue;
        const Affine2& m = g->GetRectTransform().ScreenMatrix();
        // An element scaled to nothing has a determinant of 0 and no inverse to map the point
        // with.
        if (std::fabs(m.Determinant()) < 1e-12f) continue;
        // The inverse takes the pixel into the element's local space: with scale 2 and offset
        // (100, 50), pixel (140, 90) becomes (20, 20).
        if (g->HitTest(m.Inverse().Apply(screen))) return g;
    }
    return nullptr;
}

} // namespace zv
