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
    Button* b = dst.AddComponent<Button>();
    b->CopySelectable(*this);
    b->PlaysClickSound = PlaysClickSound;
    return b;
}

} // namespace zv
