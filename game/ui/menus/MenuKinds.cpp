#include "game/ui/menus/MenuKinds.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/menus/MenuSettings.h"
#include "game/ui/menus/MenuUI.h"
#include "game/ui/menus/MixModeTips.h"
#include "game/ui/menus/Navigation.h"
#include "game/ui/menus/OnTouchEvent.h"
#include "game/ui/menus/UIChoicePage.h"
#include "game/ui/menus/UIPlayerInfo.h"
#include "game/ui/menus/UIPlayerItem.h"

namespace {

using Json = zv::UiAssetContext::Json;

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

// A list of paths, in order; the list keeps its length so indexes hold.
template <class T, class Bind>
bool List(zv::UiAssetContext& ctx, const Json& f, const char* key, std::vector<T>& out, Bind bind) {
    auto it = f.find(key);
    if (it == f.end()) return true;
    if (!it->is_array()) {
        ctx.Error(std::string("field \"") + key + "\" should be a list of paths");
        return false;
    }
    out.assign(it->size(), T{});
    for (std::size_t i = 0; i < it->size(); ++i) {
        Json one = Json::object();
        one[key] = (*it)[i];
        bind(ctx, one, key, out[i]);
    }
    return true;
}

template <class T, std::size_t N>
bool Fixed(zv::UiAssetContext& ctx, const Json& f, const char* key, std::array<zv::Ref<T>, N>& out,
           void (*bind)(zv::UiAssetContext&, const Json&, const char*, zv::Ref<T>&)) {
    auto it = f.find(key);
    if (it == f.end()) return true;
    if (!it->is_array() || it->size() != N) {
        ctx.Error(std::string("field \"") + key + "\" should list " + std::to_string(N) + " paths");
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        Json one = Json::object();
        one[key] = (*it)[i];
        bind(ctx, one, key, out[i]);
    }
    return true;
}

bool ReadMenuID(UIMenuBase& menu, const Json& f, zv::UiAssetContext& ctx) {
    std::string name;
    ctx.Read(f, "MenuID", name);
    if (!UIMenuBase::ParseMenuType(name, menu.MenuID)) {
        ctx.Error("MenuID names no menu kind: " + name);
        return false;
    }
    return true;
}

bool MakeChoicePage(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIChoicePage>();
    ctx.Read(f, "ShowPlayerOffset", p->ShowPlayerOffset);
    RefTo(ctx, f, "OnTouchEvent", p->OnTouchEvent);
    RefTo(ctx, f, "BackBtn", p->BackBtn);
    RefTo(ctx, f, "SettingBtn", p->SettingBtn);
    RefTo(ctx, f, "PreviewBtn", p->PreviewBtn);
    RefTo(ctx, f, "BgImage", p->BgImage);
    RefTo(ctx, f, "RawImage", p->RawImage);
    RefTo(ctx, f, "LevelName", p->LevelName);
    RefTo(ctx, f, "LevelMax", p->LevelMax);
    RefTo(ctx, f, "LockLevel", p->LockLevel);
    RefTo(ctx, f, "PlayerInfo", p->PlayerInfo);
    return ReadMenuID(*p, f, ctx) &&
           Fixed<zv::Button, 3>(ctx, f, "StartButton", p->StartButton, RefTo<zv::Button>) &&
           Fixed<zv::GameObject, 2>(ctx, f, "LevelBtns", p->LevelBtns, ObjectRef);
}

bool MakeTouch(zv::GameObject& o, const Json&, zv::UiAssetContext&) {
    o.AddComponent<OnTouchEvent>();
    return true;
}

bool MakePlayerInfo(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIPlayerInfo>();
    RefTo(ctx, f, "NetWorkTime", p->NetWorkTime);
    RefTo(ctx, f, "TxtPlayerNums", p->TxtPlayerNums);
    ctx.Read(f, "PlayerMaxNums", p->PlayerMaxNums);
    return List(ctx, f, "Players", p->Players, RefTo<UIPlayerItem>);
}

bool MakePlayerItem(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIPlayerItem>();
    ctx.Read(f, "Index", p->Index);
    ObjectRef(ctx, f, "HeadIcon", p->HeadIcon);
    RefTo(ctx, f, "ItemName", p->ItemName);
    RefTo(ctx, f, "PlayerName", p->PlayerName);
    ObjectRef(ctx, f, "Ready", p->Ready);
    return true;
}

bool MakeMenuUI(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* m = o.AddComponent<MenuUI>();
    ObjectRef(ctx, f, "Feedback", m->Feedback);
    RefTo(ctx, f, "ADProgress", m->ADProgress);
    ObjectRef(ctx, f, "ADProgressObject", m->ADProgressObject);
    ObjectRef(ctx, f, "Btns", m->Btns);
    ObjectRef(ctx, f, "RealName", m->RealName);
    RefTo(ctx, f, "TxtMatching", m->TxtMatching);
    ObjectRef(ctx, f, "RankBtn", m->RankBtn);
    RefTo(ctx, f, "SettingBtn", m->SettingBtn);
    RefTo(ctx, f, "FeedbackBtn", m->FeedbackBtn);
    return ReadMenuID(*m, f, ctx) && List(ctx, f, "ModeBtns", m->ModeBtns, ObjectRef);
}

bool MakeMixModeTips(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* m = o.AddComponent<MixModeTips>();
    RefTo(ctx, f, "TxtTicketsNum", m->TxtTicketsNum);
    RefTo(ctx, f, "TxtTicketsAdNum", m->TxtTicketsAdNum);
    ObjectRef(ctx, f, "ad_DY", m->ad_DY);
    return true;
}

bool MakeNavigation(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* n = o.AddComponent<Navigation>();
    RefTo(ctx, f, "TxtDiamond", n->TxtDiamond);
    RefTo(ctx, f, "AdBtn", n->AdBtn);
    RefTo(ctx, f, "SettingBtn", n->SettingBtn);
    return ReadMenuID(*n, f, ctx) && List(ctx, f, "Btns", n->Btns, RefTo<UISelectButton>);
}

bool MakeSettings(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* s = o.AddComponent<MenuSettings>();
    RefTo(ctx, f, "languageSettings", s->languageSettings);
    RefTo(ctx, f, "CloseBtn", s->CloseBtn);
    return ReadMenuID(*s, f, ctx);
}

} // namespace

void RegisterMenuKinds() {
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UIChoicePage", MakeChoicePage}, {"OnTouchEvent", MakeTouch},    {"UIPlayerInfo", MakePlayerInfo},
        {"UIPlayerItem", MakePlayerItem}, {"MenuUI", MakeMenuUI},         {"MixModeTips", MakeMixModeTips},
        {"Navigation", MakeNavigation},   {"MenuSettings", MakeSettings},
    };
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
