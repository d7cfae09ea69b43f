#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/widgets/Selectable.h"

namespace zv {

class RectTransform;
class Text;
class Toggle;

// What a dropdown is set up with.
struct DropdownSettings {
    struct OptionData {
        std::string Text;

        bool operator==(const OptionData&) const = default;
    };

    Ref<RectTransform> m_Template;
    Ref<Text> m_Caption;
    std::vector<OptionData> m_Options;
    int m_Value = 0;

    bool operator==(const DropdownSettings&) const = default;
};

// A caption that opens a list of options. The list is a copy of Template (an inactive
// element holding a ScrollRect whose content holds one item: a Toggle whose first Text is
// its label), shown over everything on the canvas, with a full-canvas blocker under it that
// closes the list when pressed. Picking an item sets Value, updates the caption, raises
// OnValueChanged(index) and closes the list. Items are stacked ItemHeight apart (the item's
// own height by default) and the list scrolls when they do not fit.
class Dropdown : public Selectable, protected DropdownSettings {
public:
    using OptionData = DropdownSettings::OptionData;

    Event<int> OnValueChanged;

    RectTransform* Template() const { return m_Template.Get(); }
    // The template is a pattern: it is switched off here and never shown itself.
    void SetTemplate(RectTransform* t);
    Text* CaptionText() const { return m_Caption.Get(); }
    void SetCaptionText(Text* t);

    const std::vector<OptionData>& Options() const { return m_Options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);

    int Value() const { return m_Value; }
    // Clamped into the options; raises OnValueChanged when it changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // Shows the current option's text in the caption.
    void RefreshShownValue();

    bool IsExpanded() const { return bool(m_List); }
    void Show();
    void Hide();
    // The live list while it is shown (tests, the game's tutorial), else nullptr.
    GameObject* List() const { return m_List.Get(); }
    // The item toggles of the open list, in option order.
    const std::vector<Ref<Toggle>>& Items() const { return m_Items; }

    unsigned EventMask() const override { return Selectable::EventMask() | UiOnPointerClick; }
    void OnPointerClick(PointerEventData& e) override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;
    void RemapClone(const UiCloneMap& map) override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int v, bool notify);
    void PickItem(int index);

    Ref<GameObject> m_List;
    Ref<GameObject> m_Blocker;
    std::vector<Ref<Toggle>> m_Items;
};

} // namespace zv
