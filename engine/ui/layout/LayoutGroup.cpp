/*
 * Holds what the concrete layout groups share: the list of participating children, the stored
 * totals per axis, and the arithmetic for alignment and placement. A subclass gathers the
 * children, stores its totals, and later places each child through SetChildAlongAxis.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace zv {

void LayoutGroup::Awake() {
    UiBehaviour::Awake();
    GetRectTransform().SetSlot(this);
}

// Another group may have taken the slot since, and it must stay registered.
void LayoutGroup::OnDestroy() {
    if (GetRectTransform().Layout() == this) GetRectTransform().SetSlot(static_cast<LayoutGroup*>(nullptr));
}

void LayoutGroup::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    static_cast<LayoutGroupSettings&>(*this) = static_cast<const LayoutGroup&>(from);
}

bool LayoutGroup::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const LayoutGroupSettings& mine = *this;
    const LayoutGroupSettings& theirs = static_cast<const LayoutGroup&>(other);
    return mine == theirs;
}

// Keeps the order of the transform's children and passes over those without a RectTransform. The
// pointers are not owned and stay in the list until the next call.
void LayoutGroup::CollectChildren() {
    m_Children.clear();
    for (Transform* t : GetTransform().Children()) {
        RectTransform* r = RectTransform::Of(t->Owner());
        if (r && LayoutUtility::TakesPart(*r)) m_Children.push_back(r);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    m_TotalMin[axis] = totalMin;
    m_TotalPreferred[axis] = totalPreferred;
    m_TotalFlexible[axis] = totalFlexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = int(ChildAlignment);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// In a width of 300 with padding of 10 on both sides, content of 200 leaves 80, so centred content
// starts at 10 + 40 = 50. Content that is too large makes the surplus negative and, unless aligned
// to the start, begins before the padding edge.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + PaddingOnAxis(axis);
    float available = axis == 0 ? GetRectTransform().Size().x : GetRectTransform().Size().y;
    float surplus = available - required;
    return (axis == 0 ? Padding.Left : Padding.Top) + surplus * AlignmentOnAxis(axis);
}

// Equal anchors make the size delta the child's actual size, and the other axis keeps its values.
// Canvas y points up while pos counts down from the top: pos 10, size 40 and pivot 0.5 give y =
// -10 - 20 = -30.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 min = child.AnchorMin(), max = child.AnchorMax(), delta = child.SizeDelta(),
         p = child.AnchoredPosition();
    Vec2 pivot = child.Pivot();
    if (axis == 0) {
        min.x = max.x = 0;
        delta.x = size;
        p.x = pos + size * pivot.x;
    } else {
        min.y = max.y = 1;
        delta.y = size;
        p.y = -pos - size * (1 - pivot.y);
    }
    child.SetSizeDelta(delta);
    child.SetAnchors(min, max);
    child.SetAnchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    Vec2 size = child.Size();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

} // namespace zv
