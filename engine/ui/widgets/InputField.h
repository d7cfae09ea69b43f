#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiFunction.h"
#include "engine/ui/widgets/Selectable.h"

namespace zv {

class Image;
class Text;
class UiGraphic;

// What a text field is set up with, its text included.
struct InputFieldSettings {
    enum class ContentType : std::uint8_t { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Custom };

    ContentType Type = ContentType::Standard;
    // For Custom: the character to insert at pos (0 refuses it).
    UiFunction<char32_t(const std::u32string& text, int pos, char32_t c)> Validator;
    // At most this many characters; 0 for no limit.
    int CharacterLimit = 0;
    Color CaretColor{0.2f, 0.2f, 0.2f, 1};
    Color SelectionColor{0.66f, 0.81f, 1.0f, 0.75f};
    float CaretWidth = 2;
    float CaretBlinkRate = 0.85f;

    Ref<Text> m_Text;
    Ref<UiGraphic> m_Placeholder;
    std::u32string m_Chars;
    std::string m_Utf8;

    bool operator==(const InputFieldSettings&) const = default;
};

// A one-line text field. Clicking it selects it and starts text entry (SDL text input, so
// an IME can compose: the composition shows inline at the caret until committed). Typing
// goes through UiInput: committed text, Backspace, Delete, Left/Right/Home/End (with Shift
// to select), Ctrl+A / C / X / V, Enter to submit. Lengths and the caret count characters
// (code points), never bytes. Every insertion passes the content type (and the custom
// validator) and the character limit; line breaks and control characters are dropped.
class InputField : public Selectable, protected InputFieldSettings {
public:
    using ContentType = InputFieldSettings::ContentType;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSubmit;
    using InputFieldSettings::CaretBlinkRate;
    using InputFieldSettings::CaretColor;
    using InputFieldSettings::CaretWidth;
    using InputFieldSettings::CharacterLimit;
    using InputFieldSettings::SelectionColor;
    using InputFieldSettings::Type;
    using InputFieldSettings::Validator;

    Text* TextComponent() const { return m_Text.Get(); }
    void SetTextComponent(Text* t);
    UiGraphic* Placeholder() const { return m_Placeholder.Get(); }
    void SetPlaceholder(UiGraphic* g);

    const std::string& GetText() const { return m_Utf8; }
    // Replaces the text (validated, cut to the limit), notifying when it changed.
    void SetText(std::string_view utf8);
    void SetTextWithoutNotify(std::string_view utf8);
    // Characters (code points) in the text.
    int Length() const { return int(m_Chars.size()); }
    // The IME composition in progress ("" when none).
    const std::string& Composition() const { return m_Composition; }

    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    void DeactivateInputField();
    int CaretPosition() const { return m_Caret; }
    void SetCaretPosition(int p);
    int SelectionAnchor() const { return m_Anchor; }
    void SelectAll();
    std::string SelectedText() const;

    unsigned EventMask() const override { return Selectable::EventMask() | UiOnUpdateSelected; }
    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    UiBehaviour* CloneTo(GameObject& dst) const override;
    bool SameSettings(const UiBehaviour& other) const override;
    void RemapClone(const UiCloneMap& map) override;

protected:
    void CopySettings(const UiBehaviour& from) override;
    void OnDisable() override;
    void Update() override;

private:
    void Insert(std::string_view utf8);
    bool DeleteSelection();
    char32_t Validate(int pos, char32_t c) const;
    void Changed(bool notify);
    void UpdateLabel();
    void UpdateCaret();
    void Assign(std::string_view utf8, bool notify);
    Image* EnsureMarker(const char* name, bool first);

    Ref<Image> m_CaretImage;
    Ref<Image> m_Selection;
    std::string m_Composition;
    std::string m_Shown;
    int m_Caret = 0;
    int m_Anchor = 0;
    bool m_Focused = false;
    float m_BlinkStart = 0;
};

} // namespace zv
