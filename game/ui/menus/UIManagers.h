#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentHandle.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/frame/SingletonUI.h"
#include "game/ui/menus/UIMenuBase.h"

enum class ToastType : int;

// The one screen manager: a registry of loaded screens by kind, a stack of full-screen
// menus (the top one shows; a screen may stand in it more than once) and a list of
// overlays drawn above them (the last one topmost). Screens are loaded by key the first
// time they are asked for, built under the manager's object and kept until the next
// scene change. The manager's object survives scene loads.
class UIManagers : public SingletonUI<UIManagers> {
public:
    using MenuType = UIMenuBase::MenuType;
    using ToastCall = std::function<void()>;

    // A new manager on its own overlay canvas (sort order SORT_ORDER), kept across loads.
    static UIManagers* Create(std::string name = "UIManagers");
    static constexpr int SORT_ORDER = 100;

    std::map<MenuType, zv::Ref<UIMenuBase>> menus;
    std::vector<zv::Ref<UIMenuBase>> menuStack;
    std::vector<zv::Ref<UIMenuBase>> menuOverlays;
    MenuType initialMenu = MenuType::None;
    bool CreateToastLock = false;

    // The key of a kind's screen asset.
    static std::string AssetKey(MenuType menuID);

    void PushMenu(UIMenuBase* menu, bool disableCurrentMenu);
    void PopMenu(bool resumeLastMenu);
    void PopAllMenus();
    void AddOverlayMenu(UIMenuBase* menu);
    void RemoveOverlayMenu(UIMenuBase* menuController, bool resume);
    void RemoveAllOverlayMenu(bool resume);
    UIMenuBase* GetCurrentMenu() const;
    bool IsOverlayMenu(const UIMenuBase* menu) const;
    bool IsOverlayMenu(MenuType menuID) const;
    bool IsMenu(const UIMenuBase* menu) const;
    int GetNumMenusInStack() const { return static_cast<int>(menuStack.size()); }
    // Unloads and destroys every registered screen and empties the registry (and drops
    // the requests still waiting for a load). The stack and the overlays are not touched.
    void DestroyAllUI();
    void ClearFlag() { CreateToastLock = false; }
    // The scene-change clean-up: overlays with resume, the whole stack, then every screen.
    void ClearAllScreens();

    // The registered screen of that kind as a T, or nullptr; never loads.
    template <class T> T* GetMenu(MenuType menuID) const {
        auto it = menus.find(menuID);
        return it == menus.end() ? nullptr : As<T>(it->second.Get(), menuID);
    }
    // The registered screen, loaded (and left inactive) first when needed.
    template <class T> void GetMenu(MenuType menuID, std::function<void(T*)> onComplete) {
        Obtain(menuID, Typed<T>(menuID, {}, std::move(onComplete)));
    }
    template <class T> void PushMenu(MenuType menuID, std::function<void(T*)> onComplete = {}) {
        Obtain(menuID, Typed<T>(
                           menuID, [this](UIMenuBase* m) { PushMenu(m, true); }, std::move(onComplete)));
    }
    template <class T> void AddOverlayMenu(MenuType menuID, std::function<void(T*)> onComplete = {}) {
        Obtain(menuID, Typed<T>(
                           menuID, [this](UIMenuBase* m) { AddOverlayMenu(m); }, std::move(onComplete)));
    }
    // Always a new instance (unregistered when the kind is registered already); returns the
    // load's handle so a step routine can wait for it.
    template <class T> zv::ContentHandle Load(MenuType menuID, std::function<void(T*)> onComplete) {
        auto done = Typed<T>(menuID, {}, std::move(onComplete));
        return LoadAsset(menuID, [this, done](const zv::ContentHandle& loaded) {
            if (UIMenuBase* m = InstantiateUI(loaded)) done(m);
        });
    }

    // A toast on the shared toast screen, shown as an overlay.
    void ShowToast(ToastType typeId, std::string tips, float autoTime, ToastCall okCall = {},
                   ToastCall cancelCall = {}, ToastCall closeCall = {});
    // A toast on a free-standing copy of the toast screen, so several can stand at once.
    void CreateToast(ToastType typeId, std::string tips, float autoTime, ToastCall okCall = {},
                     ToastCall cancelCall = {}, ToastCall closeCall = {});

protected:
    void Awake() override;
    void Start() override;

private:
    using Done = std::function<void(UIMenuBase*)>;

    template <class T> static T* As(UIMenuBase* menu, MenuType menuID) {
        if (!menu) return nullptr;
        T* typed = dynamic_cast<T*>(menu);
        if (!typed)
            zv::Log::ErrorF("UIManagers: the screen of {} is not of the class asked for",
                            UIMenuBase::MenuTypeName(menuID));
        return typed;
    }
    template <class T> static Done Typed(MenuType menuID, Done step, std::function<void(T*)> onComplete) {
        return [menuID, step = std::move(step), onComplete = std::move(onComplete)](UIMenuBase* m) {
            T* typed = As<T>(m, menuID);
            if (!typed) return;
            if (step) step(m);
            if (onComplete) onComplete(typed);
        };
    }

    // The registered screen at once, else after one shared load of the kind.
    void Obtain(MenuType menuID, Done done);
    zv::ContentHandle LoadAsset(MenuType menuID, std::function<void(const zv::ContentHandle&)> onComplete);
    // Builds the loaded asset under the manager; registers the screen unless its kind is
    // registered already. nullptr when the asset holds no screen.
    UIMenuBase* InstantiateUI(const zv::ContentHandle& loaded);

    std::map<MenuType, std::vector<Done>> m_Waiting;
    bool m_Duplicate = false;
};
