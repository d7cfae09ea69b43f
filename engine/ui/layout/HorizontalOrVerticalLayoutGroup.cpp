/*
 * Sums up and places the children of a row or a column with one set of code for both directions.
 * Each axis runs either along the line of children, where sizes and spacing add up, or across it,
 * where the largest child counts. CalculateLayoutInput stores the totals for an axis, and
 * SetLayout for that axis compares them with the element's real size to shrink, stretch or align
 * the children. Both get their figures from ChildSizes, so they agree on what each child asks for.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"

namespace zv {

// The direction is not among the copied settings; it is fixed by the constructor.
void HorizontalOrVerticalLayoutGroup::CopySettings(const UiBehaviour& from) {
    LayoutGroup::CopySettings(from);
    static_cast<HorizontalOrVerticalLayoutGroupSettings&>(*this) =
        static_cast<const HorizontalOrVerticalLayoutGroup&>(from);
}

bool HorizontalOrVerticalLayoutGroup::SameSettings(const UiBehaviour& other) const {
    if (!LayoutGroup::SameSettings(other)) return false;
    const HorizontalOrVerticalLayoutGroupSettings& mine = *this;
    const HorizontalOrVerticalLayoutGroupSettings& theirs =
        static_cast<const HorizontalOrVerticalLayoutGroup&>(other);
    return mine == theirs;
}

// A child whose size is not controlled reports its current size as both minimum and preferred, so
// its slot never shrinks below that. Forced expansion raises the flexible share to at least 1, and
// a larger share is kept.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control,
                                                 bool expand, float& min, float& pref, float& flex) const {
    if (!control) {
        Vec2 s = child.Size();
        min = pref = axis == 0 ? s.x : s.y;
        flex = 0;
    } else {
        min = LayoutUtility::MinSize(child, axis);
        pref = LayoutUtility::PreferredSize(child, axis);
        flex = LayoutUtility::FlexibleSize(child, axis);
    }
    if (expand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) CollectChildren();
    float padding = PaddingOnAxis(axis);
    bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
    bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    float totalMin = padding, totalPref = padding, totalFlex = 0;
    // True for a column's x axis and a row's y axis, the two cases where the children do not
    // follow one another.
    bool across = m_Vertical ^ (axis == 1);
    for (RectTransform* child : RectChildren()) {
        float min, pref, flex;
        ChildSizes(*child, axis, control, expand, min, pref, flex);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPref = std::max(pref + padding, totalPref);
            totalFlex = std::max(flex, totalFlex);
        } else {
            totalMin += min + Spacing;
            totalPref += pref + Spacing;
            totalFlex += flex;
        }
    }
    // The loop added a gap after every child, the last included. Three children of 50 with spacing
    // 10 reach 180, and 170 is right. An empty group added none, so nothing comes off.
    if (!across && !RectChildren().empty()) {
        totalMin -= Spacing;
        totalPref -= Spacing;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPref), totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    Vec2 own = GetRectTransform().Size();
    float size = axis == 0 ? own.x : own.y;
    bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
    bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool across = m_Vertical ^ (axis == 1);
    if (across) {
        float inner = size - PaddingOnAxis(axis);
        for (RectTransform* child : RectChildren()) {
            float min, pref, flex;
            ChildSizes(*child, axis, control, expand, min, pref, flex);
            // With an inner size of 200, a child with minimum 50 and preferred 120 gets 120, or
            // the full 200 if it is flexible.
            float required = std::clamp(inner, min, flex > 0 ? size : pref);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                Vec2 cs = child->Size();
                // The child keeps its size and is aligned inside its slot: a child of 100 in a
                // slot of 200, centred, moves by 50.
                float offset = (required - (axis == 0 ? cs.x : cs.y)) * alignment;
                SetChildAlongAxis(*child, axis, start + offset);
            }
        }
        return;
    }
    float pos = axis == 0 ? Padding.Left : Padding.Top;
    float flexMultiplier = 0;
    float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0) {
        // With no flexible child the whole line is shifted by the alignment. Padding is taken off
        // first because StartOffset adds it back. Otherwise the spare room is split by share: 300
        // available, 200 preferred and a flexible total of 2 give 50 per unit.
        if (TotalFlexibleSize(axis) == 0)
            pos = StartOffset(axis, TotalPreferredSize(axis) - PaddingOnAxis(axis));
        else
            flexMultiplier = surplus / TotalFlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Between the two totals all children shrink by the same fraction: a size of 150 between 100
    // and 200 gives 0.5, halfway from minimum to preferred. Below the minimum total the slots stay
    // at their minimum and run past the group's end. Equal totals skip the division.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minMaxLerp = Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    for (RectTransform* child : RectChildren()) {
        float min, pref, flex;
        ChildSizes(*child, axis, control, expand, min, pref, flex);
        float childSize = Lerp(min, pref, minMaxLerp) + flex * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            Vec2 cs = child->Size();
            float offset = (childSize - (axis == 0 ? cs.x : cs.y)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offset);
        }
        // Advances by the slot and not by the child's own size, so an uncontrolled child does not
        // disturb those after it.
        pos += childSize + Spacing;
    }
}

UiBehaviour* HorizontalLayoutGroup::CloneTo(GameObject& dst) const {
    return CloneAs<HorizontalLayoutGroup>(dst);
}

UiBehaviour* VerticalLayoutGroup::CloneTo(GameObject& dst) const {
    return CloneAs<VerticalLayoutGroup>(dst);
}

} // namespace zv
