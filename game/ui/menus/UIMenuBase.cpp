/*
 * Gives screens their common behaviour: translating a kind to and from its name, finding and
 * popping in the wrapper, closing through the manager and releasing the load. Setup has to find
 * the wrapper before ZoomInWrapper has any effect.
 */
#include "game/ui/menus/UIMenuBase.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiAssetContext.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/ui/menus/UIManagers.h"

namespace {
// In enum order, shifted by one because None is -1: MenuToast is 12 and stands at index 13. A new
// kind must be added at the matching place in both lists.
constexpr std::array<std::string_view, 15> NAMES{
    "None",         "MenuUI",         "MenuChoicePage", "MenuNavigation", "MenuLevelUp",
    "MenuSettings", "MenuPropLock",   "MenuWeChatRank", "MenuRealName",   "MenuPassData",
    "UIGameReward", "UIGamePlayerUI", "MenuWeapon",     "MenuToast",      "UIWarehouse"};
} // namespace

std::string_view UIMenuBase::MenuTypeName(MenuType type) {
    const int i = static_cast<int>(type) + 1;
    // UIWarehouse, 13, gives index 14, the last one; a value of 14 gives 15 and returns an empty
    // name.
    if (i < 0 || i >= static_cast<int>(NAMES.size())) return {};
    return NAMES[static_cast<std::size_t>(i)];
}

// The match is exact, including case, and out is left untouched when nothing matches.
bool UIMenuBase::ParseMenuType(std::string_view name, MenuType& out) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) {
            out = static_cast<MenuType>(static_cast<int>(i) - 1);
            return true;
        }
    }
    return false;
}

bool UIMenuBase::ReadMenuID(const nlohmann::ordered_json& fields, zv::UiAssetContext& ctx) {
    std::string name;
    ctx.Read(fields, "MenuID", name);
    if (ParseMenuType(name, MenuID)) return true;
    ctx.Error("MenuID names no menu kind: " + name);
    return false;
}

bool UIMenuBase::ReadMenuID(std::string_view kind, MenuType expected, const nlohmann::ordered_json& fields,
                            zv::UiAssetContext& ctx) {
    std::string name;
    ctx.Read(fields, "MenuID", name);
    // A known but unexpected name has already been stored in MenuID when this fails, so callers
    // must go by the result.
    if (ParseMenuType(name, MenuID) && MenuID == expected) return true;
    ctx.Error(std::string(kind) + ": MenuID should be " + std::string(MenuTypeName(expected)) + ", not " +
              name);
    return false;
}

void UIMenuBase::Setup() {
    // Cleared first, so a repeated Setup cannot keep a wrapper that is no longer a child.
    wrapper.Reset();
    for (zv::Transform* child : Owner().GetTransform().Children()) {
        if (child->Owner().Name() == WRAPPER_NAME) {
            wrapper = zv::RectTransform::Of(child->Owner());
            break;
        }
    }
}

void UIMenuBase::ZoomInWrapper() {
    zv::RectTransform* w = wrapper.Get();
    if (!w) return;
    zv::Transform* t = &w->Owner().GetTransform();
    zv::Tweens& tweens = zv::Tweens::Instance();
    // The tween below is owned by t, which is how this call finds one still running from an
    // earlier pop-in.
    tweens.KillAll(t, true);
    t->SetLocalScale({0, 0, 0});
    tweens
        .Scale([t] { return t->LocalScale(); }, [t](zv::Vec3 s) { t->SetLocalScale(s); }, 1.0f, ZOOM_SECONDS)
        .SetEase(zv::Ease::OutBack)
        .SetTimeMode(zv::TimeMode::Real)
        .SetOwner(t);
}

// Overlays are checked first. PopMenu takes whatever is on top, so a stacked screen is expected to
// be the top one when it closes; a screen in neither list is left alone.
void UIMenuBase::UIResponse_Close() {
    UIManagers* manager = UIManagers::Instance();
    if (!manager) return;
    if (manager->IsOverlayMenu(this))
        manager->RemoveOverlayMenu(this, true);
    else if (manager->IsMenu(this))
        manager->PopMenu(true);
}

void UIMenuBase::UnLoad() {
    if (handle.IsValid()) ExtensionsStatic::RealeaseAsset(handle);
    // Emptied so that a second UnLoad releases nothing.
    handle = {};
}
