#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentHandle.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class RectTransform;
class UiAssetContext;
} // namespace zv

// The base of every screen. A screen asset carries its kind in MenuID; the screen
// manager loads it by the kind's name, shows, covers and hides it through the hooks below.
class UIMenuBase : public zv::UiBehaviour {
public:
    enum class MenuType : int {
        None = -1,
        MenuUI = 0,
        MenuChoicePage = 1,
        MenuNavigation = 2,
        MenuLevelUp = 3,
        MenuSettings = 4,
        MenuPropLock = 5,
        MenuWeChatRank = 6,
        MenuRealName = 7,
        MenuPassData = 8,
        UIGameReward = 9,
        UIGamePlayerUI = 10,
        MenuWeapon = 11,
        MenuToast = 12,
        UIWarehouse = 13,
    };
    // The kind's name, letter for letter ("" for values outside the list).
    static std::string_view MenuTypeName(MenuType type);
    // The value of a kind's name; false when it names none.
    static bool ParseMenuType(std::string_view name, MenuType& out);
    // Reads a screen asset's "MenuID" into MenuID: false, with an error on the context, when
    // it names no menu kind.
    bool ReadMenuID(const nlohmann::ordered_json& fields, zv::UiAssetContext& ctx);
    // The same for a screen of one kind: false, with an error naming the screen kind `kind`,
    // unless it names `expected`.
    bool ReadMenuID(std::string_view kind, MenuType expected, const nlohmann::ordered_json& fields,
                    zv::UiAssetContext& ctx);

    static constexpr std::string_view WRAPPER_NAME = "Wrapper";
    static constexpr float ZOOM_SECONDS = 0.25f;

    MenuType MenuID = MenuType::None;
    // The direct child named "Wrapper": the part that pops in. Found by Setup.
    zv::Ref<zv::RectTransform> wrapper;
    // The load that made this instance; released by UnLoad.
    zv::ContentHandle handle;

    // Once, right after the instance is registered.
    virtual void Setup();
    // Every time the screen is pushed or added as an overlay.
    virtual void Init() {}
    // The pop-in of the wrapper, on real time so it plays while the game is paused.
    virtual void ZoomInWrapper();
    // Another screen covers this one.
    virtual void Suspend() {}
    // This screen is current again.
    virtual void Resume() {}
    // Popped or removed as an overlay, before it is deactivated.
    virtual void Cleanup() {}
    virtual void OnUpdate() {}
    // The default close: leave the overlays, or pop the top of the stack.
    virtual void UIResponse_Close();
    virtual void Load(const zv::ContentHandle& loaded) { handle = loaded; }
    virtual void UnLoad();
};
