/*
 * Routes the event system's back and confirm events to one button on the open screens. Any enabled
 * binding keeps the shared subscription on the current event system through Listen; an event then
 * enters Dispatch, which checks for blocking overlays, collects the screens from the top down and
 * presses the first match. The subscriptions, the screen source and the standalone screens are
 * static, shared by all bindings, so Reset has to clear them together.
 */
#include "game/ui/UIKeyBinding.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/effects/UiTransition.h"
#include "engine/ui/widgets/Button.h"
#include "game/ui/NetCheck.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/menus/UIMenuBase.h"

namespace {

UIKeyBinding::ScreenSource s_Source;
zv::Ref<zv::UiEventSystem> s_System;
zv::Subscription s_Back, s_Confirm;
// Scratch list refilled by each Dispatch; its raw pointers are turned into references before any
// click.
std::vector<zv::GameObject*> s_Screens;
std::vector<zv::Ref<zv::GameObject>> s_Standalone;

int SortOrderOf(const zv::GameObject& root) {
    // A root under no canvas counts as order 0.
    const zv::UiCanvas* canvas = root.GetComponentInParent<zv::UiCanvas>();
    return canvas ? canvas->SortOrder() : 0;
}

// The standalone screens on one side of the manager's canvas, the highest sort order first.
void StandaloneScreens(std::vector<zv::GameObject*>& out, bool over) {
    std::vector<zv::GameObject*> side;
    for (const zv::Ref<zv::GameObject>& screen : s_Standalone)
        if (zv::GameObject* obj = screen.Get(); obj && (SortOrderOf(*obj) > UIManagers::SORT_ORDER) == over)
            side.push_back(obj);
    // Stable, so screens of equal order keep the order in which they were added. A screen exactly
    // at the manager's order counts as not over it.
    std::stable_sort(side.begin(), side.end(),
                     [](zv::GameObject* a, zv::GameObject* b) { return SortOrderOf(*a) > SortOrderOf(*b); });
    out.insert(out.end(), side.begin(), side.end());
}

// The last binding of the key in depth-first order below obj that can click.
UIKeyBinding* LastIn(zv::GameObject& obj, UIKeyBindingType key, bool fallback) {
    // An inactive object rules out its whole subtree.
    if (!obj.ActiveInHierarchy()) return nullptr;
    UIKeyBinding* found = nullptr;
    for (std::size_t i = 0; i < obj.ComponentCount(); ++i) {
        auto* b = dynamic_cast<UIKeyBinding*>(obj.ComponentAt(i));
        if (b && b->Key == key && b->Fallback == fallback && b->CanClick()) found = b;
    }
    // Children come after the object's own components, and later matches replace earlier ones, so
    // the result is the last in depth-first order.
    for (zv::Transform* child : obj.GetTransform().Children())
        if (UIKeyBinding* b = LastIn(child->Owner(), key, fallback)) found = b;
    return found;
}

// The screen manager's open screens: its current screen, then the overlays from the last
// added down, then the stack from its top down.
void ManagerScreens(std::vector<zv::GameObject*>& out) {
    StandaloneScreens(out, true);
    UIManagers* manager = UIManagers::Instance();
    // Standalone screens still answer keys when no manager exists.
    if (!manager) {
        StandaloneScreens(out, false);
        return;
    }
    if (UIMenuBase* current = manager->GetCurrentMenu()) out.push_back(&current->Owner());
    for (auto it = manager->menuOverlays.rbegin(); it != manager->menuOverlays.rend(); ++it)
        if (UIMenuBase* menu = it->Get()) out.push_back(&menu->Owner());
    for (auto it = manager->menuStack.rbegin(); it != manager->menuStack.rend(); ++it)
        if (UIMenuBase* menu = it->Get()) out.push_back(&menu->Owner());
    StandaloneScreens(out, false);
}

} // namespace

zv::Button* UIKeyBinding::TargetButton() const {
    if (zv::Button* b = Target.Get()) return b;
    return Owner().GetComponent<zv::Button>();
}

bool UIKeyBinding::CanClick() const {
    zv::Button* b = TargetButton();
    return IsActiveAndEnabled() && b && b->IsActiveAndEnabled() && b->IsInteractable();
}

void UIKeyBinding::AddStandaloneScreen(zv::GameObject& root) {
    // Removing first prevents duplicates and moves a screen added again to the end of the list.
    RemoveStandaloneScreen(root);
    s_Standalone.emplace_back(&root);
}

void UIKeyBinding::RemoveStandaloneScreen(zv::GameObject& root) {
    // Also drops entries whose object is gone.
    std::erase_if(s_Standalone, [&root](const zv::Ref<zv::GameObject>& s) { return !s || s.Get() == &root; });
}

void UIKeyBinding::SetScreenSource(ScreenSource source) {
    s_Source = std::move(source);
}

bool UIKeyBinding::InputBlocked() {
    if (NetCheck::IsShowing()) return true;
    for (zv::UiTransition* curtain : zv::FindObjectsOfType<zv::UiTransition>())
        if (curtain->IsActiveAndEnabled() && curtain->BlocksInput()) return true;
    return false;
}

bool UIKeyBinding::Dispatch(UIKeyBindingType key) {
    if (InputBlocked()) return false;
    s_Screens.clear();
    if (s_Source)
        s_Source(s_Screens);
    else
        ManagerScreens(s_Screens);
    // Keep the screens alive by reference: a click may close (and destroy) one of them.
    std::vector<zv::Ref<zv::GameObject>> screens(s_Screens.begin(), s_Screens.end());
    // All screens are searched for ordinary bindings before any fallback is tried. With a fallback
    // Back on the top screen and an ordinary Back on the one below, the lower one is pressed.
    for (const bool fallback : {false, true}) {
        for (const zv::Ref<zv::GameObject>& screen : screens) {
            zv::GameObject* obj = screen.Get();
            // A screen source may leave empty entries, and these are skipped.
            if (!obj) continue;
            if (UIKeyBinding* binding = LastIn(*obj, key, fallback)) {
                // LastIn returns only bindings that pass CanClick, so the target button is not
                // null here.
                binding->TargetButton()->Press();
                return true;
            }
        }
    }
    return false;
}

void UIKeyBinding::Listen() {
    zv::UiEventSystem* current = zv::UiEventSystem::Current();
    // Every binding calls this each frame; returning when nothing changed keeps one subscription
    // per key, so a press is not dispatched twice.
    if (current == s_System.Get()) return;
    if (zv::UiEventSystem* old = s_System.Get()) {
        old->OnBack.Remove(s_Back);
        old->OnConfirm.Remove(s_Confirm);
    }
    s_System = current;
    // The old handles belong to the previous event system and must not be used on the new one.
    s_Back = s_Confirm = {};
    if (!current) return;
    s_Back = current->OnBack.Add([] { Dispatch(UIKeyBindingType::Back); });
    s_Confirm = current->OnConfirm.Add([] { Dispatch(UIKeyBindingType::Confirm); });
}

void UIKeyBinding::Reset() {
    if (zv::UiEventSystem* old = s_System.Get()) {
        old->OnBack.Remove(s_Back);
        old->OnConfirm.Remove(s_Confirm);
    }
    s_System = nullptr;
    s_Back = s_Confirm = {};
    s_Source = {};
    s_Screens.clear();
    s_Standalone.clear();
}

void UIKeyBinding::OnEnable() {
    UiBehaviour::OnEnable();
    // Subscribes at once rather than waiting for the first Update.
    Listen();
}

void UIKeyBinding::Update() {
    Listen();
}

zv::UiBehaviour* UIKeyBinding::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIKeyBinding>(dst);
}

void UIKeyBinding::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UIKeyBindingSettings&>(*this) = static_cast<const UIKeyBinding&>(from);
}

bool UIKeyBinding::SameSettings(const zv::UiBehaviour& other) const {
    if (!zv::UiBehaviour::SameSettings(other)) return false;
    const UIKeyBindingSettings& mine = *this;
    const UIKeyBindingSettings& theirs = static_cast<const UIKeyBinding&>(other);
    return mine == theirs;
}

void UIKeyBinding::RemapClone(const zv::UiCloneMap& map) {
    // Target is the only setting that points at an object, so a clone must have it moved to its
    // own counterpart.
    Target = map.Map(Target);
}
