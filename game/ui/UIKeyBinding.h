#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Button;
class UiEventSystem;
} // namespace zv

// Which key a binding answers: Esc (back, close) or Enter (confirm).
enum class UIKeyBindingType { Back = 0, Confirm = 1 };

// What a key binding is set up with.
struct UIKeyBindingSettings {
    UIKeyBindingType Key = UIKeyBindingType::Back;
    // The button to click; the button on the binding's own object when none.
    zv::Ref<zv::Button> Target;
    // Clicked only when no other binding of the key can click on any open screen: a key that
    // stands for the whole screen (the pause button) gives way to the panels drawn under it.
    bool Fallback = false;

    bool operator==(const UIKeyBindingSettings&) const = default;
};

// Puts a screen's back (or close) button on Esc, or its confirm button on Enter. A press
// clicks one button at most: the binding of the topmost open screen whose button is active
// and interactable, walking the open screens from the top down (the current screen first,
// then the ones drawn under it). Nothing is clicked while the no-network overlay or the
// loading curtain is up. Within one screen the binding drawn last (over the others) wins.
// Fallback bindings are tried the same way once no other binding can click.
class UIKeyBinding : public zv::UiBehaviour, public UIKeyBindingSettings {
public:
    // Fills `topDown` with the root objects of the open screens, topmost first.
    using ScreenSource = std::function<void(std::vector<zv::GameObject*>& topDown)>;

    zv::Button* TargetButton() const;
    // Active in the hierarchy, enabled and interactable.
    bool CanClick() const;

    // Where the open screens come from; by default (and after none is set) the screen
    // manager's current screen, its overlays from the top down, then its stack.
    static void SetScreenSource(ScreenSource source);
    // A screen on a canvas of its own, outside the screen manager (the pause panel): by
    // default its bindings come before the manager's screens while its canvas sorts over the
    // manager's, after them otherwise. Forgotten once its object goes.
    static void AddStandaloneScreen(zv::GameObject& root);
    static void RemoveStandaloneScreen(zv::GameObject& root);
    // Clicks the binding the key reaches (see above). True when a button was clicked.
    static bool Dispatch(UIKeyBindingType key);
    // Whether the no-network overlay or the loading curtain takes every input now.
    static bool InputBlocked();
    // Forgets the event system it listens to and the screen source (tests).
    static void Reset();

    unsigned Hooks() const override { return zv::HookUpdate; }
    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void OnEnable() override;
    // Follows the live event system, which a scene load may replace.
    void Update() override;

private:
    static void Listen();
};
