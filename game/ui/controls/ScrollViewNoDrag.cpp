/*
 * Decides every frame which scroll bars show and how much room an expanding viewport gets.
 * LateUpdate runs that pass before the standard update, so scrolling works with the adjusted
 * viewport, and again after it, so that this class has the last word. The pass measures afresh
 * each time, and its order matters, because a bar that appears on one axis takes room from the
 * other.
 */
#include "game/ui/controls/ScrollViewNoDrag.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/widgets/Scrollbar.h"

void ScrollViewNoDrag::OnScroll(zv::PointerEventData& e) {
    if (!Content()) return;
    ScrollRect::OnScroll(e);
}

void ScrollViewNoDrag::LateUpdate() {
    if (!Content()) return;
    ApplyVisibility();
    ScrollRect::LateUpdate();
    ApplyVisibility();
}

bool ScrollViewNoDrag::Needs(int axis) const {
    const zv::RectTransform* content = Content();
    if (!content) return false;
    const zv::RectTransform& view = Viewport() ? *Viewport() : GetRectTransform();
    // Measuring in the view's space lets the content's scale and rotation count: content 400 high
    // at scale 0.5 needs no bar in a view of 300. All four corners are mapped because a rotated
    // rectangle can have its extremes at any of them.
    const zv::Affine2 m = view.LocalToCanvas().Inverse() * content->LocalToCanvas();
    const zv::Rect cr = content->LocalRect();
    const zv::Vec2 corners[4] = {m.Apply({cr.x, cr.y}), m.Apply({cr.x + cr.w, cr.y}),
                                 m.Apply({cr.x, cr.y + cr.h}), m.Apply({cr.x + cr.w, cr.y + cr.h})};
    float lo = axis == 0 ? corners[0].x : corners[0].y, hi = lo;
    for (const zv::Vec2& c : corners) {
        lo = std::min(lo, axis == 0 ? c.x : c.y);
        hi = std::max(hi, axis == 0 ? c.x : c.y);
    }
    const zv::Rect vr = view.LocalRect();
    // The margin keeps rounding noise from switching a bar on for content that fits exactly.
    return hi - lo > (axis == 0 ? vr.w : vr.h) + 0.01f;
}

// The viewport is stretched over its parent, and the bar's size is subtracted from it, so both
// have to sit directly under this view for the numbers to share one space.
bool ScrollViewNoDrag::Expands(const zv::Scrollbar* bar, ScrollbarVisibility rule) const {
    const zv::RectTransform* viewport = Viewport();
    return bar && viewport && rule == ScrollbarVisibility::AutoHideAndExpandViewport &&
           viewport->ParentRect() == &GetRectTransform() &&
           bar->GetRectTransform().ParentRect() == &GetRectTransform();
}

void ScrollViewNoDrag::ApplyVisibility() {
    zv::Scrollbar* bars[2] = {HorizontalScrollbar(), VerticalScrollbar()};
    const ScrollbarVisibility rules[2] = {HorizontalVisibility, VerticalVisibility};
    const bool axes[2] = {Horizontal, Vertical};
    const bool expands[2] = {Expands(bars[0], rules[0]), Expands(bars[1], rules[1])};
    zv::RectTransform* viewport = Viewport();

    // An expanding viewport first fills the whole view, so the need is judged on the most
    // room it can have; a shown vertical bar then takes its width (and may make the
    // horizontal one needed), a shown horizontal bar its height.
    bool shown[2] = {};
    // Expands holds only with a bar and a viewport present, so neither is tested again where it is
    // true.
    if (expands[0] || expands[1]) {
        viewport->SetAnchors({0, 0}, {1, 1});
        viewport->SetSizeDelta({0, 0});
        viewport->SetAnchoredPosition({0, 0});
    }
    auto decide = [&](int a) {
        shown[a] = rules[a] == ScrollbarVisibility::Permanent ? axes[a] : axes[a] && Needs(a);
    };
    auto shrink = [&] {
        if (!viewport) return;
        zv::Vec2 delta{0, 0};
        if (expands[1] && shown[1])
            delta.x = -(bars[1]->GetRectTransform().Size().x + VerticalScrollbarSpacing);
        if (expands[0] && shown[0])
            delta.y = -(bars[0]->GetRectTransform().Size().y + HorizontalScrollbarSpacing);
        // With stretched anchors the delta is relative to the parent's size. A bar 20 wide with
        // spacing 5 gives -25, and a pivot of 0.5 then moves the viewport by -12.5, which leaves
        // its left edge in place.
        viewport->SetSizeDelta(delta);
        // The viewport keeps its top-left corner, where the content hangs.
        viewport->SetAnchoredPosition({delta.x * (viewport->Pivot().x), delta.y * (viewport->Pivot().y - 1)});
    };
    decide(1);
    if (expands[1]) shrink();
    decide(0);
    if (expands[0]) shrink();
    // The horizontal bar may have taken height the content needed. In a 300 by 200 view, content
    // of 310 by 190 first needs only the horizontal bar; if that takes 20, 180 remain and the
    // vertical bar is needed too.
    if (expands[1] && !shown[1]) {
        decide(1);
        shrink();
    }
    for (int a = 0; a < 2; ++a) {
        if (!bars[a]) continue;
        // The pass runs twice a frame, so the object is touched only when its state differs.
        if (bars[a]->Owner().ActiveSelf() != shown[a]) bars[a]->Owner().SetActive(shown[a]);
    }
}

zv::UiBehaviour* ScrollViewNoDrag::CloneTo(zv::GameObject& dst) const {
    return CloneAs<ScrollViewNoDrag>(dst);
}

void ScrollViewNoDrag::CopySettings(const zv::UiBehaviour& from) {
    zv::ScrollRect::CopySettings(from);
    static_cast<ScrollViewNoDragSettings&>(*this) = static_cast<const ScrollViewNoDrag&>(from);
}

bool ScrollViewNoDrag::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::ScrollRect::SameSettings(other)) return false;
    const ScrollViewNoDragSettings& mine = *this;
    const ScrollViewNoDragSettings& theirs = static_cast<const ScrollViewNoDrag&>(other);
    return mine == theirs;
}
