/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Changes to the value from code and from dragging end in Set, which clamps, stores,
 * updates the visuals and then notifies. Pointer input takes the way round through UpdateDrag,
 * which turns a screen point into a fraction of the track and passes it to SetNormalizedValue.
 * Presses, selection and tinting come from Selectable.
 */
#include "engine/ui/widgets/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace zv {

float Slider::ClampValue(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first: 10 and 0 clamp
    // to 0..10.
    float lo = std::min(m_Min, m_Max), hi = std::max(m_Min, m_Max);
    v = std::clamp(v, lo, hi);
    if (m_Whole) v = std::round(v);
    return v;
}

void Slider::SetRange(float min, float max) {
    m_Min = min;
    m_Max = max;
    // Setting the old value again fits it to the new range: 0.8 in 0..0.5 becomes 0.5 and
    // notifies. A value that stays still needs its visuals moved.
    Set(m_Value, true);
}

void Slider::SetWholeNumbers(bool on) {
    m_Whole = on;
    Set(m_Value, true);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    // Compared after clamping, so dragging on past an end does not notify again. Listeners run
    // last and find the value and visuals up to date.
    bool changed = v != m_Value;
    m_Value = v;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(m_Value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: 7.5 between 10 and 0 gives -2.5 /
    // -10 = 0.25.
    if (m_Max == m_Min) return 0;
    return Clamp01((m_Value - m_Min) / (m_Max - m_Min));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(m_Min, m_Max, n));
}

void Slider::SetFillRect(RectTransform* r) {
    m_Fill = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    m_HandleRect = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (RectTransform* f = m_Fill.Get()) {
        Vec2 min = f->AnchorMin(), max = f->AnchorMax();
        float& lo = axis == 0 ? min.x : min.y;
        float& hi = axis == 0 ? max.x : max.y;
        // At n = 0.3 a reversed fill spans 0.7 to 1, otherwise 0 to 0.3. The anchors of the other
        // axis keep their values.
        if (Reversed()) {
            lo = 1 - n;
            hi = 1;
        } else {
            lo = 0;
            hi = n;
        }
        f->SetAnchors(min, max);
    }
    if (RectTransform* h = m_HandleRect.Get()) {
        Vec2 min = h->AnchorMin(), max = h->AnchorMax();
        float at = Reversed() ? 1 - n : n;
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        h->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The track is the handle's parent, else the fill's parent, else the slider's own rectangle.
    RectTransform* area = m_HandleRect ? m_HandleRect->ParentRect() : m_Fill ? m_Fill->ParentRect() : nullptr;
    if (!area) area = &GetRectTransform();
    Vec2 local;
    if (!area->ScreenPointToLocal(e.Position, local)) return;
    Rect r = area->LocalRect();
    int axis = Axis();
    float size = axis == 0 ? r.w : r.h;
    if (size <= 0) return;
    // With r.x = -50 and a width of 200, a local x of 0 gives 50 / 200 = 0.25, or 0.75 when
    // reversed.
    float n = Clamp01(((axis == 0 ? local.x - r.x : local.y - r.y)) / size);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

UiBehaviour* Slider::CloneTo(GameObject& dst) const {
    return CloneAs<Slider>(dst);
}

void Slider::CopySettings(const UiBehaviour& from) {
    Selectable::CopySettings(from);
    static_cast<SliderSettings&>(*this) = static_cast<const Slider&>(from);
}

bool Slider::SameSettings(const UiBehaviour& other) const {
    if (!Selectable::SameSettings(other)) return false;
    const SliderSettings& mine = *this;
    const SliderSettings& theirs = static_cast<const Slider&>(other);
    return mine == theirs;
}

void Slider::RemapClone(const UiCloneMap& map) {
    Selectable::RemapClone(map);
    m_Fill = map.Map(m_Fill);
    m_HandleRect = map.Map(m_HandleRect);
    // Comes last, so the anchors are set on the mapped rectangles.
    UpdateVisuals();
}

} // namespace zv
