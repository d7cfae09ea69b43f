#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Selectable.h"

// What a button look is set up with.
struct UIButtonLookSettings {
    // The control whose state is shown; the one on this object when none.
    zv::Ref<zv::Selectable> Control;
    // The image that changes; the one on this object when none.
    zv::Ref<zv::Image> Target;
    zv::UiSprite Normal;
    zv::UiSprite Hover;
    zv::UiSprite Pressed;
    zv::UiSprite Disabled;

    bool operator==(const UIButtonLookSettings&) const = default;
};

// Shows a control's state by sprite: the target image takes the normal, hovered, pressed
// or disabled sprite as the control's state changes (a selected control looks normal, so
// a tapped button does not stay lit on a phone). A state without a sprite hides the image,
// which makes a hover rim that only shows under the mouse.
class UIButtonLook : public zv::UiBehaviour, public UIButtonLookSettings {
public:
    // Puts the target in step with the control now.
    void Refresh();

    unsigned Hooks() const override { return zv::HookLateUpdate; }
    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
};
