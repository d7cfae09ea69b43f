#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/widgets/Selectable.h"

namespace zv {

// What a button is set up with.
struct ButtonSettings {
    // Whether the shared click sound plays for this button.
    bool PlaysClickSound = true;

    bool operator==(const ButtonSettings&) const = default;
};

// A control that reports clicks. OnClick may carry several handlers, called in the order
// added; a click on a button that is not interactable (or under a group that forbids it)
// does nothing.
class Button : public Selectable, public ButtonSettings {
public:
    Event<> OnClick;
    // Called first on every click of a button that plays the click sound (the game plays
    // its interface sound there). One hook for all buttons; empty for none.
    static void SetClickSoundHook(std::function<void(Button&)> hook);

    // Clicks the button as a pointer would (no pointer needed).
    void Press();

    unsigned EventMask() const override { return Selectable::EventMask() | UiOnPointerClick; }
    void OnPointerClick(PointerEventData& e) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;

protected:
    void CopySettings(const UiBehaviour& from) override;
};

} // namespace zv
