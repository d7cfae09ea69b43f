#pragma once
#include "engine/ui/widgets/ScrollRect.h"

// What a scroll view without drag adds to the scroll view settings.
struct ScrollViewNoDragSettings {
    // Gap kept between the viewport and a shown bar when the viewport expands.
    float HorizontalScrollbarSpacing = 0;
    float VerticalScrollbarSpacing = 0;

    bool operator==(const ScrollViewNoDragSettings&) const = default;
};

// A scroll view that takes no drag gestures: the content moves only by the wheel, by its
// scroll bars or from code (normalised position, velocity). A drag over it is not taken
// by it, so it goes on to whatever handles drags further up (or nowhere). Everything else
// is the standard scroll view: elastic or clamped edges, inertia on real time, the
// normalised position, the value-changed event only when something moved.
//
// Scroll bars follow their visibility rule every frame: Permanent shows a bar exactly when
// its axis scrolls; AutoHide shows it only when the content is larger than the view by
// more than 0.01 on its axis; AutoHideAndExpandViewport also lets a viewport that is a
// direct child grow into the room of a hidden bar (the bar and the viewport must both be
// direct children of the view, as the standard view asks).
class ScrollViewNoDrag : public zv::ScrollRect, public ScrollViewNoDragSettings {
public:
    unsigned EventMask() const override { return zv::UiOnInitializePotentialDrag | zv::UiOnScroll; }
    void OnBeginDrag(zv::PointerEventData&) override {}
    void OnDrag(zv::PointerEventData&) override {}
    void OnEndDrag(zv::PointerEventData&) override {}
    void OnScroll(zv::PointerEventData& e) override;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void LateUpdate() override;

private:
    // Content larger than the view on the axis, in the view's space.
    bool Needs(int axis) const;
    bool Expands(const zv::Scrollbar* bar, ScrollbarVisibility rule) const;
    void ApplyVisibility();
};
