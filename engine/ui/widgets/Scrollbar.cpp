/*
 * Turns a value and a size, both 0 to 1, into the handle's anchors on its parent, the track, and
 * turns pointer positions back into a value. Presses and drags go through UpdateDrag to SetValue,
 * which notifies listeners; a press on the handle just records the grab point.
 */
#include "engine/ui/widgets/Scrollbar.h"

#include "engine/ui/RectTransform.h"

namespace zv {

void Scrollbar::SetValue(float v) {
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
    v = Clamp01(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    bool changed = v != m_Value;
    m_Value = v;
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(m_Value);
}

void Scrollbar::SetSize(float s) {
    m_Size = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    m_HandleRect = r;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = m_HandleRect.Get();
    if (!h) return;
    int axis = Axis();
    // The handle travels over the part it does not cover: value 0.5 and size 0.2 give anchors 0.4
    // to 0.6. Reversed, value 0 gives 0.8 to 1.
    float lo = m_Value * (1 - m_Size);
    if (Reversed()) lo = 1 - lo - m_Size;
    Vec2 min = h->AnchorMin(), max = h->AnchorMax();
    (axis == 0 ? min.x : min.y) = lo;
    (axis == 0 ? max.x : max.y) = lo + m_Size;
    h->SetAnchors(min, max);
}

void Scrollbar::UpdateDrag(Vec2 screen) {
    RectTransform* h = m_HandleRect.Get();
    RectTransform* track = h ? h->ParentRect() : nullptr;
    if (!track) return;
    Vec2 local;
    if (!track->ScreenPointToLocal(screen, local)) return;
    Rect r = track->LocalRect();
    int axis = Axis();
    float length = axis == 0 ? r.w : r.h;
    float remaining = length * (1 - m_Size);
    // A handle as long as its track has nowhere to go, and the division below needs room.
    if (remaining <= 0) return;
    // Where the handle's lower corner would be, keeping the grab point under the pointer.
    float corner =
        (axis == 0 ? local.x - m_Offset.x - r.x : local.y - m_Offset.y - r.y) - length * m_Size * 0.5f;
    float v = corner / remaining;
    SetValue(Reversed() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    m_Offset = {};
    RectTransform* h = m_HandleRect.Get();
    Vec2 local;
    if (h && h->ScreenPointToLocal(e.Position, local)) {
        Rect hr = h->LocalRect();
        if (hr.Contains(local)) {
            // Measured from the handle's centre, so the handle does not jump when grabbed. A track
            // press leaves it zero, which centres the handle on the pointer.
            m_Offset = local - Vec2{hr.x + hr.w * 0.5f, hr.y + hr.h * 0.5f};
            return;
        }
    }
    UpdateDrag(e.Position);
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e.Position);
}

UiBehaviour* Scrollbar::CloneTo(GameObject& dst) const {
    return CloneAs<Scrollbar>(dst);
}

void Scrollbar::CopySettings(const UiBehaviour& from) {
    Selectable::CopySettings(from);
    static_cast<ScrollbarSettings&>(*this) = static_cast<const Scrollbar&>(from);
}

bool Scrollbar::SameSettings(const UiBehaviour& other) const {
    if (!Selectable::SameSettings(other)) return false;
    const ScrollbarSettings& mine = *this;
    const ScrollbarSettings& theirs = static_cast<const Scrollbar&>(other);
    return mine == theirs;
}

void Scrollbar::RemapClone(const UiCloneMap& map) {
    Selectable::RemapClone(map);
    m_HandleRect = map.Map(m_HandleRect);
    // The anchors are written again because the handle may now be a different element.
    UpdateVisuals();
}

} // namespace zv
