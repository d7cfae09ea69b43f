/*
 * Resizes its own element to the minimum or preferred size that LayoutUtility reports, one axis
 * per SetLayout call. Awake puts the fitter in its RectTransform's slot and OnDestroy takes it out
 * again.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace zv {

void ContentSizeFitter::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

// Clears the slot only while it still holds this fitter, so a fitter registered later is not
// dropped.
void ContentSizeFitter::OnDestroy() {
    if (GetRectTransform().Fitter() == this)
        GetRectTransform().SetSlot(static_cast<ContentSizeFitter*>(nullptr));
}

// An unconstrained axis keeps its size. The reported sizes must be up to date for this axis, since
// a layout group on the element answers with the totals it last stored.
void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? HorizontalFit : VerticalFit;
    if (mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::MinSize(GetRectTransform(), axis)
                                          : LayoutUtility::PreferredSize(GetRectTransform(), axis);
    GetRectTransform().SetSizeWithCurrentAnchors(axis, size);
}

UiBehaviour* ContentSizeFitter::CloneTo(GameObject& dst) const {
    return CloneAs<ContentSizeFitter>(dst);
}

void ContentSizeFitter::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    static_cast<ContentSizeFitterSettings&>(*this) = static_cast<const ContentSizeFitter&>(from);
}

bool ContentSizeFitter::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const ContentSizeFitterSettings& mine = *this;
    const ContentSizeFitterSettings& theirs = static_cast<const ContentSizeFitter&>(other);
    return mine == theirs;
}

} // namespace zv
