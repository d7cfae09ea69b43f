/*
 * Answers how much room an element wants by combining three sources. A layout group's stored
 * totals come first, a graphic counts only for the preferred size and only without an enabled
 * group, and a LayoutElement's own values override either. Group totals are read as last stored,
 * so children must be calculated before their parents.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace zv {

namespace {

const LayoutElement* ElementOf(const RectTransform& r) {
    const LayoutElement* e = r.Owner().GetComponent<LayoutElement>();
    return e && e->Enabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform& r) {
    const LayoutGroup* g = r.Layout();
    return g && g->Enabled() ? g : nullptr;
}
// Zero counts as a set value; only a negative one falls back.
float Pick(float overrideValue, float fallback) {
    return overrideValue >= 0 ? overrideValue : fallback;
}

} // namespace

float LayoutUtility::MinSize(const RectTransform& r, int axis) {
    float v = 0;
    if (const LayoutGroup* g = GroupOf(r)) v = g->TotalMinSize(axis);
    if (const LayoutElement* e = ElementOf(r)) v = Pick(axis == 0 ? e->MinWidth : e->MinHeight, v);
    return v;
}

// A negative wish from the graphic counts as 0.
float LayoutUtility::PreferredSize(const RectTransform& r, int axis) {
    float v = 0;
    if (const LayoutGroup* g = GroupOf(r))
        v = g->TotalPreferredSize(axis);
    else if (const UiGraphic* gr = r.Graphic(); gr && gr->Enabled())
        v = std::max(0.0f, gr->PreferredSize(axis));
    if (const LayoutElement* e = ElementOf(r))
        v = Pick(axis == 0 ? e->PreferredWidth : e->PreferredHeight, v);
    // The minimum wins over a smaller preferred value, even one set explicitly: preferred 50 with
    // minimum 80 gives 80.
    return std::max(MinSize(r, axis), v);
}

float LayoutUtility::FlexibleSize(const RectTransform& r, int axis) {
    float v = 0;
    if (const LayoutGroup* g = GroupOf(r)) v = g->TotalFlexibleSize(axis);
    if (const LayoutElement* e = ElementOf(r)) v = Pick(axis == 0 ? e->FlexibleWidth : e->FlexibleHeight, v);
    return v;
}

// A disabled LayoutElement cannot take its element out of the layout, since ElementOf treats it as
// absent.
bool LayoutUtility::TakesPart(const RectTransform& r) {
    if (!r.Owner().ActiveSelf()) return false;
    const LayoutElement* e = ElementOf(r);
    return !(e && e->IgnoreLayout);
}

} // namespace zv
