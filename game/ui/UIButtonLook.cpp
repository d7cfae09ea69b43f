/*
 * Polls a control's state and puts the matching sprite on an image, once at start and then in
 * every late update. Nothing is remembered between calls, so each refresh compares with the image
 * itself.
 */
#include "game/ui/UIButtonLook.h"

#include "engine/core/GameObject.h"

void UIButtonLook::Refresh() {
    zv::Selectable* control = Control ? Control.Get() : Owner().GetComponent<zv::Selectable>();
    zv::Image* image = Target ? Target.Get() : Owner().GetComponent<zv::Image>();
    // With either one missing, the image is left as it is.
    if (!control || !image) return;
    const zv::UiSprite* sprite = &Normal;
    switch (control->CurrentState()) {
    case zv::Selectable::State::Highlighted:
        sprite = &Hover;
        break;
    case zv::Selectable::State::Pressed:
        sprite = &Pressed;
        break;
    case zv::Selectable::State::Disabled:
        sprite = &Disabled;
        break;
    case zv::Selectable::State::Normal:
    case zv::Selectable::State::Selected:
        break;
    }
    // Hiding is undone below as soon as a state with a sprite comes, so a rim with only Hover set
    // appears and goes with the pointer.
    if (sprite->Empty()) {
        if (image->Enabled()) image->SetEnabled(false);
        return;
    }
    if (!image->Enabled()) image->SetEnabled(true);
    // Runs every frame, so the sprite is set only when it differs.
    if (!(image->Sprite() == *sprite)) image->SetSprite(*sprite);
}

zv::UiBehaviour* UIButtonLook::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIButtonLook>(dst);
}

void UIButtonLook::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UIButtonLookSettings&>(*this) = static_cast<const UIButtonLook&>(from);
}

bool UIButtonLook::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UIButtonLookSettings& mine = *this;
    const UIButtonLookSettings& theirs = static_cast<const UIButtonLook&>(other);
    return mine == theirs;
}

void UIButtonLook::RemapClone(const zv::UiCloneMap& map) {
    Control = map.Map(Control);
    Target = map.Map(Target);
}
