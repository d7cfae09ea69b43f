/*
 * Keeps at most one tutorial panel visible and reports clicks on the shared button to the tutorial
 * runner. SetStep picks the panel by kind and records it in curStep and m_Showing; the finger,
 * text and clip calls reach it through Shown, so they do nothing until a panel has been found.
 */
#include "game/ui/teach/UITeach.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/widgets/Button.h"
#include "game/flow/teach/TeachManager.h"
#include "game/ui/teach/UITeachItem.h"

void UITeach::Start() {
    // The handler captures this, so its handle is kept for OnDestroy to remove it.
    if (zv::Button* b = Button.Get()) m_Click = b->OnClick.Add([this] { OnClickButton(); });
}

void UITeach::OnDestroy() {
    if (zv::Button* b = Button.Get()) b->OnClick.Remove(m_Click);
}

UITeachItem* UITeach::Shown() const {
    // m_Showing is tested as well because a failed SetStep leaves curStep at the earlier panel.
    if (!m_Showing || curStep < 0 || static_cast<std::size_t>(curStep) >= Steps.size()) return nullptr;
    return Steps[static_cast<std::size_t>(curStep)].Get();
}

void UITeach::SetStep(int Type) {
    int found = -1;
    // Runs to the end to hide every panel, so with kinds 2, 5, 5 and Type 5 the last match, index
    // 2, wins.
    for (std::size_t i = 0; i < Steps.size(); ++i)
        if (UITeachItem* item = Steps[i].Get()) {
            item->SetVisible(false);
            if (static_cast<int>(item->Type) == Type) found = static_cast<int>(i);
        }
    if (found < 0) {
        // Showing another situation's panel would point the player at the wrong thing.
        m_Showing = false;
        if (zv::Button* b = Button.Get()) b->Owner().SetActive(false);
        // insert reports true only for a new value, so each missing kind is logged once per
        // overlay.
        if (m_ToldMissing.insert(Type).second)
            zv::Log::WarningF("UITeach: no tutorial panel of kind {}", Type);
        return;
    }
    curStep = found;
    m_Showing = true;
    if (zv::Button* b = Button.Get()) b->Owner().SetActive(true);
    UITeachItem* item = Steps[static_cast<std::size_t>(found)].Get();
    item->SetVisible(true);
    item->OpenClip();
}

void UITeach::SetFingerPos(int index, zv::Vec3 pos) {
    if (UITeachItem* item = Shown()) item->SetFingerPos(index, pos);
}
void UITeach::SetChangeText(int index) {
    if (UITeachItem* item = Shown()) item->SetChangeText(index);
}
void UITeach::SetChangeClip(int index) {
    if (UITeachItem* item = Shown()) item->SetChangeClip(index);
}

void UITeach::OnClickButton() {
    zv::UiEventSystem* events = zv::UiEventSystem::Current();
    TeachManager::ReportTeachOver(events ? events->SelectedGameObject() : nullptr, TeachWaitEvent::点击按钮,
                                  "");
}

void UITeach::OnClickClose() {
    Owner().SetActive(false);
}

zv::UiBehaviour* UITeach::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UITeach>(dst);
}

void UITeach::CopySettings(const zv::UiBehaviour& from) {
    TeachOverlay::CopySettings(from);
    // Assigning through the settings base copies that part alone and leaves the overlay's other
    // members as they are.
    static_cast<UITeachSettings&>(*this) = static_cast<const UITeach&>(from);
}

bool UITeach::SameSettings(const zv::UiBehaviour& other) const {
    if (!TeachOverlay::SameSettings(other)) return false;
    const UITeachSettings& mine = *this;
    return mine == static_cast<const UITeachSettings&>(static_cast<const UITeach&>(other));
}

void UITeach::RemapClone(const zv::UiCloneMap& map) {
    // The copied refs came from the source overlay, so they are passed through the clone map.
    for (zv::Ref<UITeachItem>& step : Steps)
        step = map.Map(step);
    Button = map.Map(Button);
}
