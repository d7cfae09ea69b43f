#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace zv {

class ToggleGroup;
class UiGraphic;

// What a toggle is set up with.
struct ToggleSettings {
    bool m_IsOn = false;
    Ref<UiGraphic> m_Graphic;
    Ref<ToggleGroup> m_Group;

    bool operator==(const ToggleSettings&) const = default;
};

// An on/off control. Setting IsOn from code raises OnValueChanged like a click does (use
// SetIsOnWithoutNotify to stay silent). Its Graphic (the check mark) is enabled exactly
// while it is on. In a group that does not allow all off, turning the only one off is
// refused; turning one on turns the others off.
class Toggle : public Selectable, protected ToggleSettings {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    UiGraphic* Graphic() const { return m_Graphic.Get(); }
    void SetGraphic(UiGraphic* g);
    ToggleGroup* Group() const { return m_Group.Get(); }
    void SetGroup(ToggleGroup* group);

    unsigned EventMask() const override { return Selectable::EventMask() | UiOnPointerClick; }
    void OnPointerClick(PointerEventData& e) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;
    void RemapClone(const UiCloneMap& map) override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Start() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
};

} // namespace zv
