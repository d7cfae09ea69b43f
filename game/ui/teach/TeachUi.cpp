/*
 * Joins the tutorial to the screens from two sides. The Make functions turn the fields of a screen
 * asset into tutorial components, and Screens packs the screen manager into callbacks that speak
 * in plain integers, so the tutorial runner needs no menu types.
 */
#include "game/ui/teach/TeachUi.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "game/flow/teach/TeachManager.h"
#include "game/ui/menus/UIManagers.h"
#include "game/ui/teach/UITeach.h"
#include "game/ui/teach/UITeachItem.h"

namespace {

using Json = zv::UiAssetContext::Json;
using MenuType = UIMenuBase::MenuType;

bool MakeTeach(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* teach = o.AddComponent<UITeach>();
    ctx.RefList(f, "Steps", teach->Steps);
    ctx.RefTo(f, "Button", teach->Button);
    return true;
}

bool MakeTeachItem(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* item = o.AddComponent<UITeachItem>();
    int type = 0;
    ctx.Read(f, "Type", type);
    // Checked before the cast, with the last accepted kind as the upper bound; a kind added after
    // it is refused until this bound moves.
    if (type < 0 || type > static_cast<int>(UITeach::TeachStepType::点击出发)) {
        ctx.Error("field \"Type\" names no tutorial panel kind: " + std::to_string(type));
        return false;
    }
    item->Type = static_cast<UITeach::TeachStepType>(type);
    ctx.RefTo(f, "StepParent", item->StepParent);
    ctx.RefTo(f, "ClipParent", item->ClipParent);
    ctx.RefList(f, "Clips", item->Clips);
    ctx.RefList(f, "Texts", item->Texts);
    ctx.RefList(f, "Fingers", item->Fingers);
    return true;
}

// The registered screen of a kind, when the integer names one.
UIMenuBase* Registered(int menuID) {
    UIManagers* manager = UIManagers::Instance();
    // An integer without a menu name never reaches the lookup, so opening or closing it does
    // nothing.
    if (!manager || UIMenuBase::MenuTypeName(static_cast<MenuType>(menuID)).empty()) return nullptr;
    return manager->GetMenu<UIMenuBase>(static_cast<MenuType>(menuID));
}

TeachScreens Screens() {
    TeachScreens s;
    s.CurrentMenuID = []() -> std::optional<int> {
        UIManagers* manager = UIManagers::Instance();
        UIMenuBase* current = manager ? manager->GetCurrentMenu() : nullptr;
        // No manager and no current menu give the same answer, an empty optional.
        if (!current) return std::nullopt;
        return static_cast<int>(current->MenuID);
    };
    s.OpenUI = [](int menuID) {
        // Instance() needs no check here: Registered returns a menu only when the manager exists.
        if (UIMenuBase* menu = Registered(menuID)) UIManagers::Instance()->AddOverlayMenu(menu);
    };
    s.CloseUI = [](int menuID) {
        if (UIMenuBase* menu = Registered(menuID)) menu->UIResponse_Close();
    };
    s.MenuIDOf = [](zv::GameObject& obj) -> std::optional<int> {
        if (auto* menu = obj.GetComponent<UIMenuBase>()) return static_cast<int>(menu->MenuID);
        return std::nullopt;
    };
    return s;
}

} // namespace

void RegisterTeachUi() {
    if (!zv::UiKinds::Has("UITeach")) zv::UiKinds::Register("UITeach", MakeTeach);
    if (!zv::UiKinds::Has("UITeachItem")) zv::UiKinds::Register("UITeachItem", MakeTeachItem);
    // Set on each call; the callbacks keep no state and find the manager when used, so repeating
    // this changes nothing.
    TeachManager::SetScreens(Screens());
}
