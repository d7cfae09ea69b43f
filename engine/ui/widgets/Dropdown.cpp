/*
 * Keeps a chosen index into a list of options, shows it in a caption, and on a click builds a
 * temporary list from the template. SetValue, SetValueWithoutNotify and item picks share Set,
 * which clamps the index and refreshes the caption before raising the event. Show puts a blocker
 * and then the copied list under the canvas root; Hide destroys both and forgets them. m_List
 * doubles as the open flag, which clicks and picks test.
 */
#include "engine/ui/widgets/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Toggle.h"

namespace zv {

void Dropdown::Awake() {
    Selectable::Awake();
    // The template is a pattern, never shown itself.
    if (RectTransform* t = m_Template.Get()) t->Owner().SetActive(false);
}

void Dropdown::SetTemplate(RectTransform* t) {
    m_Template = t;
    if (t) t->Owner().SetActive(false);
}

void Dropdown::SetCaptionText(Text* t) {
    m_Caption = t;
    RefreshShownValue();
}

// The index goes back to 0 without raising OnValueChanged, even if another option was chosen
// before.
void Dropdown::ClearOptions() {
    m_Options.clear();
    m_Value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        m_Options.push_back({t});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    m_Options.insert(m_Options.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

// With three options, 7 becomes 2 and -1 becomes 0; with no options the index is 0. An unchanged
// index still refreshes the caption, but raises no event.
void Dropdown::Set(int v, bool notify) {
    v = m_Options.empty() ? 0 : std::clamp(v, 0, int(m_Options.size()) - 1);
    if (v == m_Value) {
        RefreshShownValue();
        return;
    }
    m_Value = v;
    RefreshShownValue();
    if (notify) OnValueChanged.Invoke(m_Value);
}

void Dropdown::RefreshShownValue() {
    Text* caption = m_Caption.Get();
    if (!caption) return;
    caption->SetText(m_Options.empty() ? std::string_view{}
                                       : std::string_view(m_Options[std::size_t(m_Value)].Text));
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled()) return;
    RectTransform* tmpl = m_Template.Get();
    UiCanvas* canvas = GetRectTransform().Canvas();
    if (!tmpl || !canvas) {
        Log::Error("A dropdown cannot open without a template on a canvas");
        return;
    }
    RectTransform& root = canvas->GetRectTransform();

    // The blocker: under the list, over everything else, closes the list when pressed.
    GameObject* blocker = RectTransform::CreateElement("Blocker", &root.GetTransform());
    RectTransform::Of(*blocker)->Stretch();
    // The clear colour makes Image::Draw return at once, so the blocker is invisible and serves
    // only to take presses.
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->AddComponent<Button>()->OnClick.Add([this] { Hide(); });
    m_Blocker = blocker;

    // The list goes where the template sits, as the canvas's last child.
    Affine2 m = tmpl->LocalToCanvas();
    Vec2 at = m.Apply({0, 0});
    Vec2 size = tmpl->Size();
    GameObject* list = UiTree::Instantiate(tmpl->Owner(), &root.GetTransform(), "Dropdown List");
    RectTransform* lr = RectTransform::Of(*list);
    lr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    lr->SetPivot(tmpl->Pivot());
    lr->SetSizeDelta(size);
    // The list takes the template's pivot, so placing that pivot at the template's origin on the
    // canvas makes the two coincide.
    lr->SetAnchoredPosition(at - root.AnchorReferenceIn(root.LocalRect()) + Vec2{0, 0});
    // The template is switched off, so its copy has to be switched on.
    list->SetActive(true);
    m_List = list;

    ScrollRect* scroll = list->GetComponentInChildren<ScrollRect>(true);
    Toggle* proto = list->GetComponentInChildren<Toggle>(true);
    RectTransform* content = scroll ? scroll->Content() : nullptr;
    m_Items.clear();
    if (!proto || !content) {
        Log::Error("A dropdown template needs a scroll view whose content holds a toggle item");
        return;
    }
    RectTransform* protoRect = &proto->GetRectTransform();
    float itemHeight = protoRect->Size().y;
    // A height of zero would stack all items on one spot and leave the content with no height to
    // scroll.
    if (itemHeight <= 0) itemHeight = 40;
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    content->SetSizeDelta({0, itemHeight * float(m_Options.size())});
    for (std::size_t i = 0; i < m_Options.size(); ++i) {
        // The first option uses the toggle already in the list. Later ones are copied from it
        // after it was set up as item 0, so name, label and on state are set again for each.
        GameObject* itemObj =
            i == 0 ? &proto->Owner() : UiTree::Instantiate(proto->Owner(), &content->GetTransform());
        itemObj->SetName("Item " + std::to_string(i) + ": " + m_Options[i].Text);
        itemObj->SetActive(true);
        RectTransform* ir = RectTransform::Of(*itemObj);
        ir->SetAnchors({0, 1}, {1, 1});
        ir->SetPivot({0.5f, 0.5f});
        ir->SetSizeDelta({0, itemHeight});
        // Items hang from the content's top edge by their centres: at height 40, item 0 sits at
        // -20 and item 1 at -60.
        ir->SetAnchoredPosition({0, -itemHeight * (float(i) + 0.5f)});
        Toggle* t = itemObj->GetComponent<Toggle>();
        if (Text* label = itemObj->GetComponentInChildren<Text>(true)) label->SetText(m_Options[i].Text);
        t->SetIsOnWithoutNotify(int(i) == m_Value);
        int index = int(i);
        // The toggle's new state is ignored, so pressing the item that is already chosen also
        // counts as a pick: it closes the list and raises no event.
        t->OnValueChanged.Add([this, index](bool) { PickItem(index); });
        m_Items.emplace_back(t);
    }
    if (m_Options.empty()) proto->Owner().SetActive(false);
    // Bring the chosen item into view.
    float viewH = scroll->Viewport() ? scroll->Viewport()->Size().y : scroll->GetRectTransform().Size().y;
    float hidden = itemHeight * float(m_Options.size()) - viewH;
    if (hidden > 0) {
        float top = itemHeight * float(m_Value);
        // Position 1 is the top and 0 the bottom. With ten items of 40 in a view of 120, 280 is
        // hidden; item 3 starts at 120 and gives about 0.57, while item 9 starts at 360 and is
        // clamped to 0.
        scroll->SetVerticalNormalizedPosition(1 - Clamp01(top / hidden));
    }
}

void Dropdown::PickItem(int index) {
    if (!IsExpanded()) return;
    // OnValueChanged handlers run while the list is still open; if one of them closes it, the Hide
    // below finds nothing left to destroy.
    Set(index, true);
    Hide();
}

void Dropdown::Hide() {
    if (GameObject* l = m_List.Get()) GameObject::Destroy(l);
    if (GameObject* b = m_Blocker.Get()) GameObject::Destroy(b);
    m_List = nullptr;
    m_Blocker = nullptr;
    m_Items.clear();
}

// The list and blocker are children of the canvas root, not of the dropdown, so they would stay on
// screen if not closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

UiBehaviour* Dropdown::CloneTo(GameObject& dst) const {
    return CloneAs<Dropdown>(dst);
}

void Dropdown::CopySettings(const UiBehaviour& from) {
    Selectable::CopySettings(from);
    static_cast<DropdownSettings&>(*this) = static_cast<const Dropdown&>(from);
}

bool Dropdown::SameSettings(const UiBehaviour& other) const {
    if (!Selectable::SameSettings(other)) return false;
    const DropdownSettings& mine = *this;
    const DropdownSettings& theirs = static_cast<const Dropdown&>(other);
    return mine == theirs;
}

void Dropdown::RemapClone(const UiCloneMap& map) {
    Selectable::RemapClone(map);
    m_Template = map.Map(m_Template);
    m_Caption = map.Map(m_Caption);
    // Done after the caption is mapped, so the text goes to the mapped caption and not to the one
    // copied from the source.
    RefreshShownValue();
}

} // namespace zv
