/*
 * Connects the panel components to UI assets. Each maker adds its component to the given object
 * and fills the fields from the asset's JSON, and RegisterPanelKinds enters the makers in
 * zv::UiKinds under their kind names. Kind and field strings are therefore part of the asset
 * format, and renaming one here means changing the assets that use it.
 */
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

bool MakeItemBase(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* w = o.AddComponent<UIItemBase>();
    // The one plain value here, so it goes through Read; the fields below refer to other things in
    // the asset and go through RefTo.
    ctx.Read(f, "ScaleFactor", w->ScaleFactor);
    ctx.RefTo(f, "Icon", w->Icon);
    ctx.RefTo(f, "LockSprite", w->LockSprite);
    ctx.RefTo(f, "CanvasGroup", w->CanvasGroup);
    ctx.RefTo(f, "CountText", w->CountText);
    ctx.RefTo(f, "LevelUpText", w->LevelUpText);
    ctx.RefTo(f, "HoverMark", w->HoverMark);
    return true;
}

bool MakeStatsPanel(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<ItemStatsPanel>();
    ctx.RefTo(f, "InforText", p->InforText);
    ctx.RefTo(f, "BackgroundImage", p->BackgroundImage);
    ctx.RefTo(f, "IconBackgroundImage", p->IconBackgroundImage);
    ctx.RefTo(f, "HeadIcon", p->HeadIcon);
    ctx.RefTo(f, "ItemName", p->ItemName);
    ctx.RefTo(f, "ItemType", p->ItemType);
    ctx.RefTo(f, "PlayerBodyUI", p->PlayerBodyUI);
    return true;
}

bool MakeCardList(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* l = o.AddComponent<UICardList>();
    ctx.RefTo(f, "ItemTemplate", l->ItemTemplate);
    ctx.RefTo(f, "PropItemParent", l->PropItemParent);
    ctx.RefTo(f, "WeaponItemParent", l->WeaponItemParent);
    return true;
}

bool MakeAttributes(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIPlayerAttributes>();
    auto it = f.find("Labels");
    // The list may be absent, which leaves the labels unset; a list that is present has to be
    // complete.
    if (it == f.end()) return true;
    // The exact size keeps the index into p->Labels within its rows. The message below spells the
    // number out, so it has to change together with ROW_COUNT.
    if (!it->is_array() || it->size() != UIPlayerAttributes::ROW_COUNT) {
        ctx.Error("field \"Labels\" should list the 16 row labels in row order");
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // RefTo looks a field up by name in an object, so each array element is wrapped in a small
        // object of its own, under the same field name.
        Json one = Json::object();
        one["Labels"] = (*it)[i];
        ctx.RefTo(one, "Labels", p->Labels[i]);
    }
    return true;
}

bool MakePause(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIMenuPause>();
    ctx.RefTo(f, "Content", p->Content);
    ctx.RefTo(f, "CardInforTransform", p->CardInforTransform);
    ctx.RefTo(f, "TitleText", p->TitleText);
    ctx.RefTo(f, "BtnPause", p->BtnPause);
    ctx.RefTo(f, "ItemStatsPanel", p->ItemStatsPanel);
    ctx.RefTo(f, "UICardList", p->UICardList);
    ctx.RefTo(f, "PauseKey", p->PauseKey);
    ctx.RefTo(f, "ResumeKey", p->ResumeKey);
    ctx.RefTo(f, "ResumeButton", p->ResumeButton);
    ctx.RefTo(f, "BackButton", p->BackButton);
    ctx.RefTo(f, "NewGameButton", p->NewGameButton);
    return true;
}

} // namespace

void RegisterPanelKinds() {
    // A new panel kind needs a maker above and a row here.
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UIItemBase", MakeItemBase}, {"ItemStatsPanel", MakeStatsPanel},
        {"UICardList", MakeCardList}, {"UIPlayerAttributes", MakeAttributes},
        {"UIMenuPause", MakePause},
    };
    // Kinds already registered are skipped, so a repeated call changes nothing and an earlier
    // maker of the same name stays in place.
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
