/*
 * Pointer clicks and direct Press calls take one path: both end in Press, which checks that the
 * button can be used, runs the shared sound hook and then raises OnClick.
 */
#include "engine/ui/widgets/Button.h"

namespace zv {

namespace {
std::function<void(Button&)> s_ClickSound;
}

void Button::SetClickSoundHook(std::function<void(Button&)> hook) {
    s_ClickSound = std::move(hook);
}

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (PlaysClickSound && s_ClickSound) s_ClickSound(*this);
    OnClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

UiBehaviour* Button::CloneTo(GameObject& dst) const {
    return CloneAs<Button>(dst);
}

// Only the ButtonSettings part is assigned, so handlers added to OnClick are not carried over by
// this step.
void Button::CopySettings(const UiBehaviour& from) {
    Selectable::CopySettings(from);
    static_cast<ButtonSettings&>(*this) = static_cast<const Button&>(from);
}

bool Button::SameSettings(const UiBehaviour& other) const {
    if (!Selectable::SameSettings(other)) return false;
    const ButtonSettings& mine = *this;
    const ButtonSettings& theirs = static_cast<const Button&>(other);
    return mine == theirs;
}

} // namespace zv
