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

// A list of element paths, in order; a missing element leaves its entry empty so the
// indices hold.
template <class T, class Set>
void RefList(zv::UiAssetContext& ctx, const Json& f, const char* key, std::size_t& count, Set set) {
    auto it = f.find(key);
    if (it == f.end()) return;
    if (!it->is_array()) {
        ctx.Error(std::string("field \"") + key + "\" should be a list of paths");
        return;
    }
    count = it->size();
    for (std::size_t i = 0; i < it->size(); ++i) {
        Json one = Json::object();
        one[key] = (*it)[i];
        ctx.Reference(one, key, [&ctx, key, set, i](zv::GameObject& target) {
            if constexpr (std::is_same_v<T, zv::GameObject>) {
                (void)ctx; // used only where the target must carry a component
                (void)key;
                set(i, &target);
            } else if (T* t = target.GetComponent<T>()) {
                set(i, t);
            } else {
                ctx.Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                          "\" has no such component");
            }
        });
    }
}

void Objects(zv::UiAssetContext& ctx, const Json& f, const char* key,
             std::vector<zv::Ref<zv::GameObject>>& out) {
    std::size_t count = 0;
    RefList<zv::GameObject>(ctx, f, key, count, [&out](std::size_t i, zv::GameObject* o) {
        if (out.size() <= i) out.resize(i + 1);
        out[i] = zv::Ref<zv::GameObject>(o);
    });
    if (out.size() < count) out.resize(count);
}

bool MakeTeach(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* teach = o.AddComponent<UITeach>();
    std::size_t count = 0;
    RefList<UITeachItem>(ctx, f, "Steps", count, [teach](std::size_t i, UITeachItem* item) {
        if (teach->Steps.size() <= i) teach->Steps.resize(i + 1);
        teach->Steps[i] = zv::Ref<UITeachItem>(item);
    });
    if (teach->Steps.size() < count) teach->Steps.resize(count);
    if (f.contains("Button"))
        ctx.Reference(f, "Button", [&ctx, teach](zv::GameObject& target) {
            if (auto* b = target.GetComponent<zv::Button>())
                teach->Button = zv::Ref<zv::Button>(b);
            else
                ctx.Error("reference \"Button\": \"" + target.Name() + "\" has no button");
        });
    return true;
}

bool MakeTeachItem(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* item = o.AddComponent<UITeachItem>();
    int type = 0;
    ctx.Read(f, "Type", type);
    if (type < 0 || type > static_cast<int>(UITeach::TeachStepType::点击出发)) {
        ctx.Error("field \"Type\" names no tutorial panel kind: " + std::to_string(type));
        return false;
    }
    item->Type = static_cast<UITeach::TeachStepType>(type);
    for (const char* key : {"StepParent", "ClipParent"})
        if (f.contains(key))
            ctx.Reference(f, key, [item, key](zv::GameObject& target) {
                (key[0] == 'S' ? item->StepParent : item->ClipParent) = zv::Ref<zv::GameObject>(&target);
            });
    Objects(ctx, f, "Clips", item->Clips);
    Objects(ctx, f, "Texts", item->Texts);
    Objects(ctx, f, "Fingers", item->Fingers);
    return true;
}

// The registered screen of a kind, when the integer names one.
UIMenuBase* Registered(int menuID) {
    UIManagers* manager = UIManagers::Instance();
    if (!manager || UIMenuBase::MenuTypeName(static_cast<MenuType>(menuID)).empty()) return nullptr;
    return manager->GetMenu<UIMenuBase>(static_cast<MenuType>(menuID));
}

TeachScreens Screens() {
    TeachScreens s;
    s.CurrentMenuID = []() -> std::optional<int> {
        UIManagers* manager = UIManagers::Instance();
        UIMenuBase* current = manager ? manager->GetCurrentMenu() : nullptr;
        if (!current) return std::nullopt;
        return static_cast<int>(current->MenuID);
    };
    s.OpenUI = [](int menuID) {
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
    TeachManager::SetScreens(Screens());
}
