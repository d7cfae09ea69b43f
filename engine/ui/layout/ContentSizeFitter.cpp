#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace zv {

void ContentSizeFitter::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

void ContentSizeFitter::OnDestroy() {
    if (GetRectTransform().Fitter() == this)
        GetRectTransform().SetSlot(static_cast<ContentSizeFitter*>(nullptr));
}

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? HorizontalFit : VerticalFit;
    if (mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::MinSize(GetRectTransform(), axis)
                                          : LayoutUtility::PreferredSize(GetRectTransform(), axis);
    GetRectTransform().SetSizeWithCurrentAnchors(axis, size);
}

UiBehaviour* ContentSizeFitter::CloneTo(GameObject& dst) const {
    auto* f = dst.AddComponent<ContentSizeFitter>();
    f->HorizontalFit = HorizontalFit;
    f->VerticalFit = VerticalFit;
    return f;
}

} // namespace zv
