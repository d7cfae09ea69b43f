/*
 * Edits one line of text held as code points in m_Chars, with m_Caret and m_Anchor marking the two
 * ends of the selection. Selecting or pressing the field starts text entry; OnUpdateSelected then
 * works through the queued text and key events and reports their edits together. Any edit of
 * m_Chars must be followed by Changed, which renews m_Utf8, the copy that the label and the events
 * use. UpdateLabel passes the text to the label and calls UpdateCaret, which places the caret and
 * selection markers.
 */
#include "engine/ui/widgets/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"

namespace zv {

void InputField::SetTextComponent(Text* t) {
    m_Text = t;
    // What the player types is shown as typed, tags included.
    if (t) t->SetRichText(false);
    UpdateLabel();
}

void InputField::SetPlaceholder(UiGraphic* g) {
    m_Placeholder = g;
    UpdateLabel();
}

void InputField::SetText(std::string_view utf8) {
    Assign(utf8, true);
}

void InputField::SetTextWithoutNotify(std::string_view utf8) {
    Assign(utf8, false);
}

// The text is put through Insert as if typed into an empty field, so the validation and the
// character limit apply: "12a-3" in an integer field becomes "123". An event is raised only if the
// result differs from the old text.
void InputField::Assign(std::string_view utf8, bool notify) {
    std::u32string old = m_Chars;
    m_Chars.clear();
    // Must be reset before Insert, whose DeleteSelection would otherwise use old positions on a
    // string that is now empty.
    m_Caret = m_Anchor = 0;
    Insert(utf8);
    m_Caret = m_Anchor = int(m_Chars.size());
    if (m_Chars != old)
        Changed(notify);
    else
        UpdateLabel();
}

// Returns the character to insert, or 0 to refuse it. Control characters, line breaks and tabs
// among them, are refused for all content types, before a custom validator sees them.
char32_t InputField::Validate(int pos, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return 0;
    switch (Type) {
    case ContentType::Standard:
        return c;
    case ContentType::IntegerNumber:
        if (c >= '0' && c <= '9') return c;
        // A minus is taken only at the very start and only if the text does not already begin with
        // one.
        if (c == '-' && pos == 0 && (m_Chars.empty() || m_Chars[0] != '-')) return c;
        return 0;
    case ContentType::DecimalNumber:
        if (c >= '0' && c <= '9') return c;
        if (c == '-' && pos == 0 && (m_Chars.empty() || m_Chars[0] != '-')) return c;
        if (c == '.' && m_Chars.find(U'.') == std::u32string::npos) return c;
        return 0;
    case ContentType::Alphanumeric:
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : 0;
    case ContentType::Custom:
        // The validator may return a different character, which is then inserted in place of the
        // typed one.
        return Validator ? Validator(m_Chars, pos, c) : c;
    }
    return c;
}

// Returns false when nothing is selected, which tells Backspace and Delete to remove a single
// character instead. The caller has to call Changed.
bool InputField::DeleteSelection() {
    if (m_Caret == m_Anchor) return false;
    int a = std::min(m_Caret, m_Anchor), b = std::max(m_Caret, m_Anchor);
    m_Chars.erase(std::size_t(a), std::size_t(b - a));
    m_Caret = m_Anchor = a;
    return true;
}

void InputField::Insert(std::string_view utf8) {
    // The selection goes first, so a full field has room again for its replacement. It is gone
    // even if all the new characters are refused.
    DeleteSelection();
    for (std::size_t i = 0; i < utf8.size();) {
        // Next moves i forward, so the loop needs no step of its own, and a refused character is
        // simply passed over.
        char32_t c = utf8::Next(utf8, i);
        if (CharacterLimit > 0 && int(m_Chars.size()) >= CharacterLimit) break;
        char32_t ok = Validate(m_Caret, c);
        if (!ok) continue;
        m_Chars.insert(m_Chars.begin() + m_Caret, ok);
        ++m_Caret;
    }
    m_Anchor = m_Caret;
}

void InputField::Changed(bool notify) {
    // Encoded first, because both the label and the handlers are given m_Utf8.
    m_Utf8 = utf8::Encode(m_Chars);
    UpdateLabel();
    if (notify) OnValueChanged.Invoke(m_Utf8);
}

void InputField::SetCaretPosition(int p) {
    m_Caret = m_Anchor = std::clamp(p, 0, Length());
    // Restarting the blink makes the caret visible at once after a move.
    m_BlinkStart = Time::UnscaledTime();
    UpdateLabel();
}

void InputField::SelectAll() {
    m_Anchor = 0;
    m_Caret = Length();
    UpdateLabel();
}

std::string InputField::SelectedText() const {
    int a = std::min(m_Caret, m_Anchor), b = std::max(m_Caret, m_Anchor);
    // Caret and anchor count code points, not bytes, so the cut is made in m_Chars. This also
    // gives the right text when edits of the same pass have not reached m_Utf8 yet.
    return utf8::Encode(std::u32string_view(m_Chars).substr(std::size_t(a), std::size_t(b - a)));
}

void InputField::ActivateInputField() {
    if (m_Focused || !IsInteractable()) return;
    m_Focused = true;
    m_BlinkStart = Time::UnscaledTime();
    Rect r = UiDraw::ScreenBounds(GetRectTransform().ScreenMatrix(), GetRectTransform().CachedRect());
    UiInput::StartTextEntry(r);
    UpdateLabel();
}

// Text still being composed is dropped, not committed. The focus flag is cleared before OnEndEdit,
// so a handler that deactivates the field again does not raise the event twice.
void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    m_Focused = false;
    m_Composition.clear();
    m_Anchor = m_Caret;
    UiInput::StopTextEntry();
    UpdateLabel();
    OnEndEdit.Invoke(m_Utf8);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    // A field switched off in the middle of editing still stops text entry and raises OnEndEdit.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    ActivateInputField();
    Text* t = m_Text.Get();
    Vec2 local;
    // While text is being composed the label holds extra characters that m_Chars lacks, so a
    // position read from the label would not fit; the caret then stays put.
    if (t && m_Composition.empty() && t->GetRectTransform().ScreenPointToLocal(e.Position, local))
        SetCaretPosition(t->CodePointAtLocalX(local.x));
}

void InputField::OnUpdateSelected() {
    if (!m_Focused) return;
    // Collects the edits of all events in this pass, so that several keystrokes normally raise
    // OnValueChanged once.
    bool changed = false;
    for (const UiTextEvent& e : UiInput::TextEvents()) {
        switch (e.Type) {
        case UiTextEvent::Kind::Composition:
            m_Composition = e.Text;
            break;
        case UiTextEvent::Kind::Commit: {
            m_Composition.clear();
            // Compared as a whole, since the committed text may be refused, or may equal the
            // selection it replaces.
            std::u32string before = m_Chars;
            Insert(e.Text);
            changed = changed || before != m_Chars;
            break;
        }
        case UiTextEvent::Kind::Key: {
            if (!m_Composition.empty()) break; // the IME has the keys while it composes
            int len = Length();
            switch (e.EditKey) {
            case UiEditKey::Backspace:
                if (DeleteSelection()) {
                    changed = true;
                } else if (m_Caret > 0) {
                    m_Chars.erase(std::size_t(--m_Caret), 1);
                    m_Anchor = m_Caret;
                    changed = true;
                }
                break;
            case UiEditKey::Delete:
                if (DeleteSelection()) {
                    changed = true;
                } else if (m_Caret < len) {
                    m_Chars.erase(std::size_t(m_Caret), 1);
                    changed = true;
                }
                break;
            case UiEditKey::Left:
            case UiEditKey::Right:
            case UiEditKey::Home:
            case UiEditKey::End: {
                // Without Shift, an arrow key drops a selection by going to its edge. With anchor
                // 2 and caret 5, Left goes to 2 and Right to 5, while Shift+Left moves the caret
                // to 4 and keeps the anchor. Steps past either end are clamped below.
                int to = e.EditKey == UiEditKey::Home  ? 0
                         : e.EditKey == UiEditKey::End ? len
                         : e.EditKey == UiEditKey::Left
                             ? (!e.Shift && m_Caret != m_Anchor ? std::min(m_Caret, m_Anchor) : m_Caret - 1)
                             : (!e.Shift && m_Caret != m_Anchor ? std::max(m_Caret, m_Anchor) : m_Caret + 1);
                m_Caret = std::clamp(to, 0, len);
                if (!e.Shift) m_Anchor = m_Caret;
                break;
            }
            case UiEditKey::SelectAll:
                SelectAll();
                break;
            case UiEditKey::Copy:
                if (m_Caret != m_Anchor) UiInput::SetClipboardText(SelectedText());
                break;
            case UiEditKey::Cut:
                if (m_Caret != m_Anchor) {
                    UiInput::SetClipboardText(SelectedText());
                    DeleteSelection();
                    changed = true;
                }
                break;
            case UiEditKey::Paste: {
                std::u32string before = m_Chars;
                // Pasted text passes the same checks as typed text, so line breaks are left out.
                Insert(UiInput::ClipboardText());
                changed = changed || before != m_Chars;
                break;
            }
            case UiEditKey::Submit:
                // Pending edits are reported first, so OnValueChanged comes before OnSubmit and
                // m_Utf8 is current for both.
                if (changed) Changed(true);
                changed = false;
                OnSubmit.Invoke(m_Utf8);
                if (UiEventSystem* es = UiEventSystem::Current(); es && es->SelectedGameObject() == &Owner())
                    es->SetSelectedGameObject(nullptr);
                else
                    DeactivateInputField();
                // Editing is over, so later events of this pass are not handled.
                return;
            }
            m_BlinkStart = Time::UnscaledTime();
            break;
        }
        }
    }
    if (changed)
        Changed(true);
    else
        UpdateLabel();
}

void InputField::UpdateLabel() {
    Text* t = m_Text.Get();
    if (t) {
        if (m_Composition.empty()) {
            t->SetText(m_Utf8);
        } else {
            // The composition shows inline at the caret until the IME commits it.
            std::string_view all = m_Utf8;
            // Turns the caret's code point position into a byte offset: in "éa", caret 1 is byte
            // 2, as "é" takes two bytes.
            std::size_t at = utf8::OffsetOf(all, std::size_t(m_Caret));
            m_Shown.assign(all.substr(0, at));
            m_Shown += m_Composition;
            m_Shown.append(all.substr(at));
            t->SetText(m_Shown);
        }
    }
    // The placeholder shows only while there is neither text nor a composition.
    if (UiGraphic* p = m_Placeholder.Get()) p->SetEnabled(m_Chars.empty() && m_Composition.empty());
    UpdateCaret();
}

// A child of the label that already has this name is reused, so no second marker is made. The
// selection marker is put first among the label's children, which keeps it beneath the caret.
Image* InputField::EnsureMarker(const char* name, bool first) {
    Text* t = m_Text.Get();
    if (!t) return nullptr;
    RectTransform* existing = t->GetRectTransform().FindChild(name);
    GameObject* obj =
        existing ? &existing->Owner() : RectTransform::CreateElement(name, &t->GetTransform(), {0, 0});
    if (first) obj->GetTransform().SetAsFirstSibling();
    Image* img = obj->GetComponent<Image>();
    if (!img) img = obj->AddComponent<Image>();
    // Keeps the markers from taking presses meant for the field.
    img->SetRaycastTarget(false);
    return img;
}

void InputField::UpdateCaret() {
    Text* t = m_Text.Get();
    if (!t) return;
    // Without focus the markers are only hidden; they are first created when the field gains
    // focus.
    if (!m_Focused) {
        if (Image* c = m_CaretImage.Get()) c->SetEnabled(false);
        if (Image* s = m_Selection.Get()) s->SetEnabled(false);
        return;
    }
    if (!m_CaretImage) m_CaretImage = EnsureMarker("Caret", false);
    if (!m_Selection) m_Selection = EnsureMarker("Selection", true);
    Image* caret = m_CaretImage.Get();
    Image* sel = m_Selection.Get();
    if (!caret || !sel) return;
    const Rect& r = t->GetRectTransform().CachedRect();
    Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float lineH = std::min(r.h, UiFont::LineHeight(t->FontSize()));
    int compLen = int(utf8::CountCodePoints(m_Composition));
    // The composition is shown at the caret, so the caret is drawn behind it: caret 2 with three
    // composed characters is drawn at position 5.
    float x = t->CaretLocalX(m_Caret + compLen);
    // CaretBlinkRate is the length of one phase: at 0.5 the caret is on for half a second and off
    // for the next, so after 1.2 seconds it is on. Zero or less gives a steady caret.
    bool blinkOn = CaretBlinkRate <= 0 ||
                   std::fmod(Time::UnscaledTime() - m_BlinkStart, CaretBlinkRate * 2) < CaretBlinkRate;
    caret->SetEnabled(m_Caret == m_Anchor && blinkOn);
    caret->SetColor(CaretColor);
    RectTransform& cr = caret->GetRectTransform();
    cr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cr.SetSizeDelta({CaretWidth, lineH});
    // The marker is anchored to the label's centre, so its x is measured from there.
    cr.SetAnchoredPosition({x - centre.x, 0});
    bool hasSel = m_Caret != m_Anchor;
    sel->SetEnabled(hasSel);
    if (hasSel) {
        float xa = t->CaretLocalX(std::min(m_Caret, m_Anchor)),
              xb = t->CaretLocalX(std::max(m_Caret, m_Anchor));
        sel->SetColor(SelectionColor);
        RectTransform& sr = sel->GetRectTransform();
        sr.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        sr.SetSizeDelta({xb - xa, lineH});
        // Placed by its middle: a selection from 10 to 30 in a label centred at 50 is 20 wide and
        // sits at -30.
        sr.SetAnchoredPosition({(xa + xb) * 0.5f - centre.x, 0});
    }
}

void InputField::Update() {
    Selectable::Update();
    // Runs while focused to keep the blink going and the markers in step with the label's
    // rectangle.
    if (m_Focused) UpdateCaret();
}

UiBehaviour* InputField::CloneTo(GameObject& dst) const {
    return CloneAs<InputField>(dst);
}

void InputField::CopySettings(const UiBehaviour& from) {
    Selectable::CopySettings(from);
    static_cast<InputFieldSettings&>(*this) = static_cast<const InputField&>(from);
    // Old positions might lie beyond the end of the copied text, so the caret goes to its end with
    // nothing selected.
    m_Caret = m_Anchor = int(m_Chars.size());
}

bool InputField::SameSettings(const UiBehaviour& other) const {
    if (!Selectable::SameSettings(other)) return false;
    const InputFieldSettings& mine = *this;
    const InputFieldSettings& theirs = static_cast<const InputField&>(other);
    return mine == theirs;
}

void InputField::RemapClone(const UiCloneMap& map) {
    Selectable::RemapClone(map);
    m_Text = map.Map(m_Text);
    m_Placeholder = map.Map(m_Placeholder);
    // Comes after the mapping, because the label and placeholder copied from the source would
    // otherwise be the ones updated.
    UpdateLabel();
}

} // namespace zv
