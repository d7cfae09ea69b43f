/*
 * Shows, covers and closes screens, and loads them by kind on request. A typed request goes
 * through Obtain, which answers from the registry or starts LoadAsset; InstantiateUI then builds
 * the screen, and the waiting callbacks push it or add it as an overlay. The stack and the overlay
 * list hold Refs to screens they do not own, so an entry can go dead while it is still listed.
 * CreateToastLock spans the time from a toast request to its display, and toast requests made
 * meanwhile are dropped.
 */
#include "game/ui/menus/UIManagers.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/ui/menus/UIMenuToast.h"

namespace {
// The first manager to awake. Being a Ref, it reads as null once that manager is gone, so a later
// one can take the place.
zv::Ref<UIManagers> s_First;

bool Live(const zv::Ref<UIMenuBase>& m) {
    return static_cast<bool>(m);
}
} // namespace

// The manager sits on the canvas's own object, so the screens InstantiateUI builds under Owner()
// land on this canvas.
UIManagers* UIManagers::Create(std::string name) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create(std::move(name));
    canvas->SetSortOrder(SORT_ORDER);
    return canvas->Owner().AddComponent<UIManagers>();
}

std::string UIManagers::AssetKey(MenuType menuID) {
    return zv::UiScreenAsset::ScreenKey(UIMenuBase::MenuTypeName(menuID));
}

void UIManagers::Awake() {
    if (UIManagers* first = s_First.Get(); first && first != this) {
        m_Duplicate = true;
        SetEnabled(false);
        Owner().SetActive(false);
        zv::GameObject::Destroy(&Owner());
        return;
    }
    s_First = this;
    zv::DontDestroyOnLoad(&Owner());
}

// This GetMenu overload is a registry lookup, so the initial menu is pushed only if it is
// registered by now; no load is started for it.
void UIManagers::Start() {
    if (initialMenu == MenuType::None) return;
    if (UIMenuBase* screen = GetMenu<UIMenuBase>(initialMenu)) PushMenu(screen, true);
}

// The old top is covered before the new screen is activated. With a screen pushed over itself, the
// reverse order would leave it inactive.
void UIManagers::PushMenu(UIMenuBase* menu, bool disableCurrentMenu) {
    if (!menu) return;
    if (!menuStack.empty() && Live(menuStack.back())) {
        UIMenuBase* top = menuStack.back().Get();
        top->Suspend();
        if (disableCurrentMenu) top->Owner().SetActive(false);
    }
    // Moving the overlays to the last index in list order keeps their own order: siblings A, B,
    // page become B, page, A and then page, A, B.
    menu->Owner().SetActive(true);
    // A page loaded after the overlays would draw over them (the tab bar): they stay in front.
    for (const zv::Ref<UIMenuBase>& overlay : menuOverlays)
        if (Live(overlay))
            if (zv::Transform* parent = overlay->GetTransform().Parent())
                overlay->GetTransform().SetSiblingIndex(static_cast<int>(parent->Children().size()) - 1);
    // The entry is added before Init, so a screen that closes itself from Init is already found by
    // IsMenu.
    menuStack.emplace_back(menu);
    menu->Init();
}

void UIManagers::PopMenu(bool resumeLastMenu) {
    if (menuStack.empty()) {
        zv::Log::Warning("No menus in the stack to pop!");
        return;
    }
    zv::Ref<UIMenuBase> top = menuStack.back();
    // A dead entry is dropped without hooks, and the entry beneath it is not resumed.
    if (!Live(top)) {
        menuStack.pop_back();
        return;
    }
    top->Cleanup();
    top->Owner().SetActive(false);
    menuStack.pop_back();
    // The popped entry is already off, so back() is now the screen beneath. It is activated before
    // Resume, mirroring PushMenu, which suspends before it deactivates.
    if (resumeLastMenu && !menuStack.empty() && Live(menuStack.back())) {
        UIMenuBase* next = menuStack.back().Get();
        next->Owner().SetActive(true);
        next->Resume();
    }
}

// Either branch of PopMenu removes one entry, dead or live, so the loop ends. Nothing is resumed
// on the way down.
void UIManagers::PopAllMenus() {
    while (!menuStack.empty())
        PopMenu(false);
}

void UIManagers::AddOverlayMenu(UIMenuBase* menu) {
    // A screen stands among the overlays at most once; adding it again changes nothing and does
    // not call Init.
    if (!menu || IsOverlayMenu(menu)) return;
    if (!menuOverlays.empty() && Live(menuOverlays.back())) menuOverlays.back()->Suspend();
    menu->Owner().SetActive(true);
    // Overlays draw above the stack and above the overlays added before them.
    if (zv::Transform* parent = menu->GetTransform().Parent())
        menu->GetTransform().SetSiblingIndex(static_cast<int>(parent->Children().size()) - 1);
    menuOverlays.emplace_back(menu);
    menu->Init();
}

void UIManagers::RemoveOverlayMenu(UIMenuBase* menuController, bool resume) {
    if (!menuController) return;
    auto it =
        std::find_if(menuOverlays.begin(), menuOverlays.end(),
                     [menuController](const zv::Ref<UIMenuBase>& m) { return m.Get() == menuController; });
    if (it == menuOverlays.end()) return;
    // The iterator is held across Cleanup and SetActive, so a Cleanup override must not add or
    // remove overlays.
    menuController->Cleanup();
    menuController->Owner().SetActive(false);
    menuOverlays.erase(it);
    // The entry is erased by now, so the current menu is the overlay beneath or, with none left,
    // the top of the stack.
    if (resume) {
        if (UIMenuBase* current = GetCurrentMenu()) current->Resume();
    }
}

// Works from the topmost overlay down. With resume and overlays A, B: B goes and A resumes, then A
// goes and the top of the stack resumes.
void UIManagers::RemoveAllOverlayMenu(bool resume) {
    while (!menuOverlays.empty()) {
        zv::Ref<UIMenuBase> last = menuOverlays.back();
        // RemoveOverlayMenu returns early on null without erasing, so a dead entry has to be
        // popped here or the loop would not end.
        if (!Live(last)) {
            menuOverlays.pop_back();
            continue;
        }
        RemoveOverlayMenu(last.Get(), resume);
    }
}

// Overlays take precedence over the stack. The result is also null when the chosen last entry is
// dead.
UIMenuBase* UIManagers::GetCurrentMenu() const {
    if (!menuOverlays.empty()) return menuOverlays.back().Get();
    if (!menuStack.empty()) return menuStack.back().Get();
    return nullptr;
}

bool UIManagers::IsOverlayMenu(const UIMenuBase* menu) const {
    // A dead entry's Get() is null too, so without this check a null argument would match it.
    if (!menu) return false;
    return std::any_of(menuOverlays.begin(), menuOverlays.end(),
                       [menu](const zv::Ref<UIMenuBase>& m) { return m.Get() == menu; });
}

// Looks the kind up without loading it; an unregistered kind gives null and so false.
bool UIManagers::IsOverlayMenu(MenuType menuID) const {
    return IsOverlayMenu(GetMenu<UIMenuBase>(menuID));
}

bool UIManagers::IsMenu(const UIMenuBase* menu) const {
    if (!menu) return false;
    return std::any_of(menuStack.begin(), menuStack.end(),
                       [menu](const zv::Ref<UIMenuBase>& m) { return m.Get() == menu; });
}

void UIManagers::DestroyAllUI() {
    for (auto& [kind, screen] : menus) {
        if (UIMenuBase* m = screen.Get()) {
            // UnLoad comes first, while the screen still holds the handle it has to release.
            m->UnLoad();
            zv::GameObject::Destroy(&m->Owner());
        }
    }
    menus.clear();
    // Their loads are released with the old scene's assets and never complete.
    m_Waiting.clear();
}

// The lists are emptied before the registry so that Cleanup runs on the screens before they are
// unloaded and destroyed.
void UIManagers::ClearAllScreens() {
    RemoveAllOverlayMenu(true);
    PopAllMenus();
    DestroyAllUI();
}

void UIManagers::Obtain(MenuType menuID, Done done) {
    auto it = menus.find(menuID);
    // An entry whose screen has died counts as missing and leads to a new load.
    if (it != menus.end() && it->second) {
        done(it->second.Get());
        return;
    }
    // One load per kind: a request made while it runs waits for the same screen, so no
    // unregistered copy is left behind for the clean-up to miss.
    auto [waiting, first] = m_Waiting.try_emplace(menuID);
    // Queued before the load starts, so even a load that completes at once finds it. Two requests
    // during one load get the same screen, in the order they were made.
    waiting->second.push_back(std::move(done));
    if (!first) return;
    LoadAsset(menuID, [this, menuID](const zv::ContentHandle& loaded) {
        UIMenuBase* screen = InstantiateUI(loaded);
        // The list is taken out of the map before the callbacks run, so one that calls Obtain
        // again cannot change the list being walked.
        auto node = m_Waiting.extract(menuID);
        if (!screen || node.empty()) return;
        // A callback may destroy the screen; the Ref then reads false and the remaining callbacks
        // are skipped.
        zv::Ref<UIMenuBase> keep(screen);
        for (Done& d : node.mapped())
            if (keep) d(keep.Get());
    });
}

zv::ContentHandle UIManagers::LoadAsset(MenuType menuID,
                                        std::function<void(const zv::ContentHandle&)> onComplete) {
    zv::UiScreenAsset::EnsureLoader();
    zv::ContentHandle handle = ExtensionsStatic::AsyncLoadAssetByKey<zv::UiScreenAsset>(AssetKey(menuID));
    // The load can outlast the manager, so the completion holds a Ref and does nothing once the
    // manager is gone.
    zv::Ref<UIManagers> self(this);
    handle.OnCompleted([self, menuID, onComplete = std::move(onComplete)](const zv::ContentHandle& loaded) {
        UIManagers* manager = self.Get();
        if (!manager) return;
        // On failure the waiting callbacks are dropped uncalled, which lets the next request start
        // a new load, and the toast lock is released so later toasts are not refused.
        if (!loaded.Succeeded()) {
            manager->ClearFlag();
            manager->m_Waiting.erase(menuID);
            return;
        }
        onComplete(loaded);
    });
    return handle;
}

UIMenuBase* UIManagers::InstantiateUI(const zv::ContentHandle& loaded) {
    std::shared_ptr<zv::UiScreenAsset> asset = loaded.Get<zv::UiScreenAsset>();
    if (!asset) return nullptr;
    zv::GameObject* obj = asset->Instantiate(&Owner().GetTransform());
    if (!obj) return nullptr;
    UIMenuBase* screen = obj->GetComponentInChildren<UIMenuBase>(true);
    if (!screen) {
        zv::Log::ErrorF("UIManagers: the screen asset {} holds no screen", asset->Name());
        zv::GameObject::Destroy(obj);
        return nullptr;
    }
    // The registry goes by the MenuID read from the asset. An instance of a kind already
    // registered skips Setup, naming and hiding, which are then left to the caller, as in
    // CreateToast.
    if (auto it = menus.find(screen->MenuID); it == menus.end() || !it->second) {
        menus[screen->MenuID] = screen;
        screen->Setup();
        obj->SetName(asset->Name());
        obj->SetActive(false);
    }
    screen->Load(loaded);
    return screen;
}

void UIManagers::ShowToast(ToastType typeId, std::string tips, float autoTime, ToastCall okCall,
                           ToastCall cancelCall, ToastCall closeCall) {
    if (CreateToastLock) return;
    CreateToastLock = true;
    // If the toast screen is still up, the overlay step changes nothing and the new message
    // replaces the old one in place.
    AddOverlayMenu<UIMenuToast>(MenuType::MenuToast, [this, typeId, tips = std::move(tips), autoTime,
                                                      okCall = std::move(okCall),
                                                      cancelCall = std::move(cancelCall),
                                                      closeCall = std::move(closeCall)](UIMenuToast* toast) {
        toast->ShowToast(typeId, false, tips, autoTime, okCall, cancelCall, closeCall);
        ClearFlag();
    });
}

void UIManagers::CreateToast(ToastType typeId, std::string tips, float autoTime, ToastCall okCall,
                             ToastCall cancelCall, ToastCall closeCall) {
    if (CreateToastLock) return;
    CreateToastLock = true;
    GetMenu<UIMenuToast>(MenuType::MenuToast, [this, typeId, tips = std::move(tips), autoTime,
                                               okCall = std::move(okCall), cancelCall = std::move(cancelCall),
                                               closeCall = std::move(closeCall)](UIMenuToast* shared) {
        // The copy is built from the same asset the shared screen came from; it is left
        // unregistered because the kind is registered.
        UIMenuBase* made = InstantiateUI(shared->handle);
        auto* copy = dynamic_cast<UIMenuToast*>(made);
        if (!copy || copy == shared) {
            ClearFlag();
            return;
        }
        // InstantiateUI gave the copy the shared screen's handle. Clearing it keeps the copy's
        // UnLoad from releasing an asset the shared screen still uses.
        copy->handle = {};
        // InstantiateUI ran no Setup on this unregistered copy, and ShowToast needs the items and
        // rest positions that Setup finds.
        copy->Setup();
        copy->Owner().SetActive(true);
        copy->Init();
        copy->ShowToast(typeId, true, tips, autoTime, okCall, cancelCall, closeCall);
        ClearFlag();
    });
}
