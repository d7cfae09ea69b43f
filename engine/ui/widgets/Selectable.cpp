/*
 * Turns a control's hover, press and selection flags into one state and tints the target graphic
 * to match. The pointer and selection handlers change a flag and call ApplyState, which asks
 * CurrentState which flag wins. Update applies the state again, so a change in a canvas group
 * shows without any event. Select only tells the event system; m_Selected becomes true in
 * OnSelect.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGraphic.h"

namespace zv {

void Selectable::Awake() {
    UiBehaviour::Awake();
    if (!m_Target) m_Target = GetRectTransform().Graphic();
}

void Selectable::SetInteractable(bool on) {
    m_Interactable = on;
    // Ends a press in progress, so the control does not come back looking pressed when it is
    // turned on again.
    if (!on) m_Pressed = false;
    ApplyState();
}

bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::AllowsInteraction(Owner());
}

void Selectable::SetTargetGraphic(UiGraphic* g) {
    // The old graphic goes back to white, or it would keep the last state's tint with nothing left
    // to change it.
    if (UiGraphic* old = m_Target.Get(); old && old != g) old->SetTint(Color::White());
    m_Target = g;
    ApplyState();
}

Selectable::State Selectable::CurrentState() const {
    // The order is the priority: a selected control under the pointer shows Selected, and pressing
    // it shows Pressed.
    if (!IsInteractable()) return State::Disabled;
    if (m_Pressed) return State::Pressed;
    if (m_Selected) return State::Selected;
    if (m_Hovered) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyState() {
    UiGraphic* g = m_Target.Get();
    if (!g || TransitionKind != Transition::ColorTint) return;
    switch (CurrentState()) {
    case State::Normal:
        g->SetTint(Colors.Normal);
        break;
    case State::Highlighted:
        g->SetTint(Colors.Highlighted);
        break;
    case State::Pressed:
        g->SetTint(Colors.Pressed);
        break;
    case State::Selected:
        g->SetTint(Colors.Selected);
        break;
    case State::Disabled:
        g->SetTint(Colors.Disabled);
        break;
    }
}

void Selectable::Update() {
    ApplyState();
}

void Selectable::Select() {
    if (UiEventSystem* es = UiEventSystem::Current()) es->SetSelectedGameObject(&Owner());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    m_Pressed = true;
    Select();
    ApplyState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // No check for interactable here: a control switched off by a group during a press must still
    // let go of it.
    m_Pressed = false;
    ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_Hovered = true;
    ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_Hovered = false;
    ApplyState();
}

void Selectable::OnSelect() {
    m_Selected = true;
    ApplyState();
}

void Selectable::OnDeselect() {
    m_Selected = false;
    ApplyState();
}

void Selectable::OnDisable() {
    UiBehaviour::OnDisable();
    m_Pressed = m_Hovered = false;
    // Gives up the selection only if this control holds it, so disabling one control leaves
    // another's selection alone.
    if (UiEventSystem* es = UiEventSystem::Current(); es && es->SelectedGameObject() == &Owner())
        es->SetSelectedGameObject(nullptr);
    // Cleared directly too, since without an event system the call above does not happen.
    m_Selected = false;
    ApplyState();
}

void Selectable::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    // Assigning through the settings base copies the set-up only; hover, press and selection stay
    // this control's own.
    static_cast<SelectableSettings&>(*this) = static_cast<const Selectable&>(from);
}

bool Selectable::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const SelectableSettings& mine = *this;
    const SelectableSettings& theirs = static_cast<const Selectable&>(other);
    return mine == theirs;
}

void Selectable::RemapClone(const UiCloneMap& map) {
    m_Target = map.Map(m_Target);
}

} // namespace zv
