/*
 * Keeps on/off controls, their check graphics and the groups that tie them together in step. A
 * change goes through Set, which applies the group's rule, stores the state, lets the group turn
 * the others off, updates the graphic and then raises the event. The group holds plain Toggle
 * pointers and each toggle holds a reference back, so joining, leaving, cloning and destruction
 * must update both sides.
 */
#include "engine/ui/widgets/Toggle.h"

#include <algorithm>

#include "engine/ui/UiGraphic.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace zv {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    // Setting the present value again raises no event and leaves the group alone.
    if (on == m_IsOn) return;
    ToggleGroup* group = m_Group.Get();
    if (!on && group && group->IsActiveAndEnabled() && !group->AllowSwitchOff) {
        // The last one on stays on.
        bool other = false;
        for (Toggle* t : group->Toggles())
            other = other || (t != this && t->m_IsOn);
        // With A on and B off, turning A off finds no other toggle on and returns here: state,
        // graphic and event stay untouched.
        if (!other) return;
    }
    // Stored before the group is told, so listeners of the toggles being turned off already see
    // this one on. Their events come before this one's.
    m_IsOn = on;
    if (on && group && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) OnValueChanged.Invoke(m_IsOn);
}

void Toggle::ShowGraphic() {
    if (UiGraphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

void Toggle::SetGraphic(UiGraphic* g) {
    m_Graphic = g;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_Group.Get()) old->Unregister(this);
    m_Group = group;
    if (group) {
        group->Register(this);
        // A toggle that joins while on wins over those already on; they are notified, but it
        // raises no event itself.
        if (m_IsOn && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this);
    }
}

void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = m_Group.Get()) g->Unregister(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

UiBehaviour* Toggle::CloneTo(GameObject& dst) const {
    return CloneAs<Toggle>(dst);
}

void Toggle::CopySettings(const UiBehaviour& from) {
    Selectable::CopySettings(from);
    static_cast<ToggleSettings&>(*this) = static_cast<const Toggle&>(from);
}

bool Toggle::SameSettings(const UiBehaviour& other) const {
    if (!Selectable::SameSettings(other)) return false;
    const ToggleSettings& mine = *this;
    const ToggleSettings& theirs = static_cast<const Toggle&>(other);
    return mine == theirs;
}

void Toggle::RemapClone(const UiCloneMap& map) {
    Selectable::RemapClone(map);
    m_Graphic = map.Map(m_Graphic);
    ToggleGroup* group = map.Map(m_Group).Get();
    // The copied reference was never registered, so it is dropped without Unregister; only the
    // mapped group gets this clone in its list.
    m_Group = nullptr;
    if (group) {
        m_Group = group;
        group->Register(this);
    }
    ShowGraphic();
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(m_Toggles.begin(), m_Toggles.end(), t) == m_Toggles.end()) m_Toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(m_Toggles, t);
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A copy: a listener may move toggles between groups.
    for (std::size_t i = 0; i < m_Toggles.size(); ++i) {
        Toggle* t = m_Toggles[i];
        if (t == &toggle || !t->m_IsOn) continue;
        // Written directly, not through Set, whose group rule is not wanted here.
        t->m_IsOn = false;
        t->ShowGraphic();
        if (notify) t->OnValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : m_Toggles)
        if (t->m_IsOn) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (std::size_t i = 0; i < m_Toggles.size(); ++i) {
        Toggle* t = m_Toggles[i];
        if (!t->m_IsOn) continue;
        // Set would refuse to turn the last one off, so the state is written directly.
        t->m_IsOn = false;
        t->ShowGraphic();
        if (notify) t->OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    if (AllowSwitchOff || AnyTogglesOn() || m_Toggles.empty()) return;
    m_Toggles.front()->SetIsOn(true);
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::OnDestroy() {
    // Clears the back references, so a toggle that outlives the group does not try to unregister
    // from it.
    for (Toggle* t : m_Toggles)
        t->m_Group = nullptr;
    m_Toggles.clear();
}

UiBehaviour* ToggleGroup::CloneTo(GameObject& dst) const {
    return CloneAs<ToggleGroup>(dst);
}

void ToggleGroup::CopySettings(const UiBehaviour& from) {
    UiBehaviour::CopySettings(from);
    static_cast<ToggleGroupSettings&>(*this) = static_cast<const ToggleGroup&>(from);
}

bool ToggleGroup::SameSettings(const UiBehaviour& other) const {
    if (!UiBehaviour::SameSettings(other)) return false;
    const ToggleGroupSettings& mine = *this;
    const ToggleGroupSettings& theirs = static_cast<const ToggleGroup&>(other);
    return mine == theirs;
}

} // namespace zv
