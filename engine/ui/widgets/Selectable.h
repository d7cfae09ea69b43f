#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {

class UiGraphic;

// What every control is set up with.
struct SelectableSettings {
    enum class Transition : std::uint8_t { None, ColorTint };
    struct ColorBlock {
        Color Normal{1, 1, 1, 1};
        Color Highlighted{0.96f, 0.96f, 0.96f, 1};
        Color Pressed{0.78f, 0.78f, 0.78f, 1};
        Color Selected{0.96f, 0.96f, 0.96f, 1};
        Color Disabled{0.78f, 0.78f, 0.78f, 0.5f};

        bool operator==(const ColorBlock&) const = default;
    };

    Ref<UiGraphic> m_Target;
    bool m_Interactable = true;
    Transition TransitionKind = Transition::ColorTint;
    ColorBlock Colors;

    bool operator==(const SelectableSettings&) const = default;
};

// Base of the controls: an interactable flag (also turned off by canvas groups above), a
// target graphic tinted by state (normal, hovered, pressed, selected, disabled), and
// selection: a press on an interactable control makes it the selected element.
class Selectable : public UiBehaviour, protected SelectableSettings {
public:
    enum class State : std::uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };
    using Transition = SelectableSettings::Transition;
    using ColorBlock = SelectableSettings::ColorBlock;

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool on);
    // The own flag and every canvas group above allowing it.
    bool IsInteractable() const;

    UiGraphic* TargetGraphic() const { return m_Target.Get(); }
    void SetTargetGraphic(UiGraphic* g);
    using SelectableSettings::Colors;
    using SelectableSettings::TransitionKind;

    State CurrentState() const;
    bool IsPointerInside() const { return m_Hovered; }
    bool IsPressed() const { return m_Pressed; }
    // Makes this the selected element of the event system.
    void Select();

    unsigned EventMask() const override {
        return UiOnPointerDown | UiOnPointerUp | UiOnPointerEnter | UiOnPointerExit | UiOnSelect |
               UiOnDeselect;
    }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void RemapClone(const UiCloneMap& map) override;
    bool SameSettings(const UiBehaviour& other) const override;

    unsigned Hooks() const override { return HookUpdate; }

protected:
    void Awake() override;
    void OnDisable() override;
    // Keeps the tint in step with the state (canvas groups can change any time).
    void Update() override;
    void CopySettings(const UiBehaviour& from) override;
    void ApplyState();
    bool IsSelected() const { return m_Selected; }

private:
    bool m_Hovered = false;
    bool m_Pressed = false;
    bool m_Selected = false;
};

} // namespace zv
