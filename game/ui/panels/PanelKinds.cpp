#include "game/ui/panels/PanelKinds.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/UIKeyBinding.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "game/ui/panels/UICardList.h"
#include "game/ui/panels/UIItemBase.h"
#include "game/ui/panels/UIMenuPause.h"
#include "game/ui/panels/UIPlayerAttributes.h"

namespace {

using Json = zv::UiAssetContext::Json;

// A reference to a component of type T on the element the path names.
template <class T> void RefTo(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::Ref<T>& out) {
    ctx.Reference(f, key, [&ctx, key, &out](zv::GameObject& target) {
        if (T* t = target.GetComponent<T>())
            out = zv::Ref<T>(t);
        else
            ctx.Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                      "\" has no such component");
    });
}

void ObjectRef(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::Ref<zv::GameObject>& out) {
    ctx.Reference(f, key, [&out](zv::GameObject& target) { out = zv::Ref<zv::GameObject>(&target); });
}

void RectRef(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::Ref<zv::RectTransform>& out) {
    ctx.Reference(f, key, [&out](zv::GameObject& target) {
        out = zv::Ref<zv::RectTransform>(zv::RectTransform::Of(target));
    });
}

bool MakeItemBase(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* w = o.AddComponent<UIItemBase>();
    ctx.Read(f, "ScaleFactor", w->ScaleFactor);
    RefTo(ctx, f, "Icon", w->Icon);
    ObjectRef(ctx, f, "LockSprite", w->LockSprite);
    RefTo(ctx, f, "CanvasGroup", w->CanvasGroup);
    RefTo(ctx, f, "CountText", w->CountText);
    RefTo(ctx, f, "LevelUpText", w->LevelUpText);
    ObjectRef(ctx, f, "HoverMark", w->HoverMark);
    return true;
}

bool MakeStatsPanel(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<ItemStatsPanel>();
    RefTo(ctx, f, "InforText", p->InforText);
    RefTo(ctx, f, "BackgroundImage", p->BackgroundImage);
    RefTo(ctx, f, "IconBackgroundImage", p->IconBackgroundImage);
    RefTo(ctx, f, "HeadIcon", p->HeadIcon);
    RefTo(ctx, f, "ItemName", p->ItemName);
    RefTo(ctx, f, "ItemType", p->ItemType);
    ObjectRef(ctx, f, "PlayerBodyUI", p->PlayerBodyUI);
    return true;
}

bool MakeCardList(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* l = o.AddComponent<UICardList>();
    RefTo(ctx, f, "ItemTemplate", l->ItemTemplate);
    ObjectRef(ctx, f, "PropItemParent", l->PropItemParent);
    ObjectRef(ctx, f, "WeaponItemParent", l->WeaponItemParent);
    return true;
}

bool MakeAttributes(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIPlayerAttributes>();
    auto it = f.find("Labels");
    if (it == f.end()) return true;
    if (!it->is_array() || it->size() != UIPlayerAttributes::ROW_COUNT) {
        ctx.Error("field \"Labels\" should list the 16 row labels in row order");
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        Json one = Json::object();
        one["Labels"] = (*it)[i];
        RefTo(ctx, one, "Labels", p->Labels[i]);
    }
    return true;
}

bool MakePause(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIMenuPause>();
    ObjectRef(ctx, f, "Content", p->Content);
    RectRef(ctx, f, "CardInforTransform", p->CardInforTransform);
    RefTo(ctx, f, "TitleText", p->TitleText);
    ObjectRef(ctx, f, "BtnPause", p->BtnPause);
    RefTo(ctx, f, "ItemStatsPanel", p->ItemStatsPanel);
    RefTo(ctx, f, "UICardList", p->UICardList);
    RefTo(ctx, f, "PauseKey", p->PauseKey);
    RefTo(ctx, f, "ResumeKey", p->ResumeKey);
    RefTo(ctx, f, "ResumeButton", p->ResumeButton);
    RefTo(ctx, f, "BackButton", p->BackButton);
    RefTo(ctx, f, "NewGameButton", p->NewGameButton);
    return true;
}

} // namespace

void RegisterPanelKinds() {
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UIItemBase", MakeItemBase}, {"ItemStatsPanel", MakeStatsPanel},
        {"UICardList", MakeCardList}, {"UIPlayerAttributes", MakeAttributes},
        {"UIMenuPause", MakePause},
    };
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
