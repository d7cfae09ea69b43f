/*
 * Gives the menu scene's components their makers, the functions that turn a screen asset's JSON
 * into a component on a game object. Each maker adds its component and, where there are fields to
 * fill, passes the matching members to the asset context under their JSON keys. A maker's bool
 * result tells whether the asset was acceptable. RegisterMenuKinds ties the makers to the names
 * assets use.
 */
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

// Reads a list whose length is fixed by the member array, with N deduced from it. A missing key is
// accepted and leaves the Refs as they were, but a value that is not an array, or has another
// length, is an error: two paths for the three StartButton entries report "should list 3 paths"
// and return false.
template <class T, std::size_t N>
bool Fixed(zv::UiAssetContext& ctx, const Json& f, const char* key, std::array<zv::Ref<T>, N>& out) {
    auto it = f.find(key);
    if (it == f.end()) return true;
    if (!it->is_array() || it->size() != N) {
        ctx.Error(std::string("field \"") + key + "\" should list " + std::to_string(N) + " paths");
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        // RefTo looks a path up by key in an object, so each list element is wrapped in a small
        // object under the same key. Element 1 of "LevelBtns" is thus read as if it were a single
        // field of that name.
        Json one = Json::object();
        one[key] = (*it)[i];
        ctx.RefTo(one, key, out[i]);
    }
    return true;
}

bool MakeChoicePage(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIChoicePage>();
    ctx.Read(f, "ShowPlayerOffset", p->ShowPlayerOffset);
    ctx.RefTo(f, "OnTouchEvent", p->OnTouchEvent);
    ctx.RefTo(f, "BackBtn", p->BackBtn);
    ctx.RefTo(f, "SettingBtn", p->SettingBtn);
    ctx.RefTo(f, "PreviewBtn", p->PreviewBtn);
    ctx.RefTo(f, "BgImage", p->BgImage);
    ctx.RefTo(f, "RawImage", p->RawImage);
    ctx.RefTo(f, "LevelName", p->LevelName);
    ctx.RefTo(f, "LevelMax", p->LevelMax);
    ctx.RefTo(f, "LockLevel", p->LockLevel);
    ctx.RefTo(f, "PlayerInfo", p->PlayerInfo);
    // The checks stop at the first failure, so a bad menu ID means the two lists are not read. The
    // component stays on the object either way.
    return p->ReadMenuID(f, ctx) && Fixed<zv::Button, 3>(ctx, f, "StartButton", p->StartButton) &&
           Fixed<zv::GameObject, 2>(ctx, f, "LevelBtns", p->LevelBtns);
}

// The component takes no fields from the asset, so the JSON and context go unused and the maker
// cannot fail.
bool MakeTouch(zv::GameObject& o, const Json&, zv::UiAssetContext&) {
    o.AddComponent<OnTouchEvent>();
    return true;
}

bool MakePlayerInfo(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIPlayerInfo>();
    ctx.RefTo(f, "NetWorkTime", p->NetWorkTime);
    ctx.RefTo(f, "TxtPlayerNums", p->TxtPlayerNums);
    ctx.Read(f, "PlayerMaxNums", p->PlayerMaxNums);
    // The single references above do not affect the result; only the player list decides it.
    return ctx.RefList(f, "Players", p->Players);
}

bool MakePlayerItem(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* p = o.AddComponent<UIPlayerItem>();
    ctx.Read(f, "Index", p->Index);
    ctx.RefTo(f, "HeadIcon", p->HeadIcon);
    ctx.RefTo(f, "ItemName", p->ItemName);
    ctx.RefTo(f, "PlayerName", p->PlayerName);
    ctx.RefTo(f, "Ready", p->Ready);
    return true;
}

bool MakeMenuUI(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* m = o.AddComponent<MenuUI>();
    ctx.RefTo(f, "Feedback", m->Feedback);
    ctx.RefTo(f, "ADProgress", m->ADProgress);
    ctx.RefTo(f, "ADProgressObject", m->ADProgressObject);
    ctx.RefTo(f, "Btns", m->Btns);
    ctx.RefTo(f, "RealName", m->RealName);
    ctx.RefTo(f, "TxtMatching", m->TxtMatching);
    ctx.RefTo(f, "RankBtn", m->RankBtn);
    ctx.RefTo(f, "SettingBtn", m->SettingBtn);
    ctx.RefTo(f, "FeedbackBtn", m->FeedbackBtn);
    return m->ReadMenuID(f, ctx) && ctx.RefList(f, "ModeBtns", m->ModeBtns);
}

bool MakeMixModeTips(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* m = o.AddComponent<MixModeTips>();
    ctx.RefTo(f, "TxtTicketsNum", m->TxtTicketsNum);
    ctx.RefTo(f, "TxtTicketsAdNum", m->TxtTicketsAdNum);
    ctx.RefTo(f, "ad_DY", m->ad_DY);
    return true;
}

bool MakeNavigation(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* n = o.AddComponent<Navigation>();
    ctx.RefTo(f, "TxtDiamond", n->TxtDiamond);
    ctx.RefTo(f, "AdBtn", n->AdBtn);
    ctx.RefTo(f, "SettingBtn", n->SettingBtn);
    return n->ReadMenuID(f, ctx) && ctx.RefList(f, "Btns", n->Btns);
}

// The two references are the ones MenuSettings::Setup attaches its handlers to, and it skips a
// widget whose reference is empty.
bool MakeSettings(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* s = o.AddComponent<MenuSettings>();
    ctx.RefTo(f, "languageSettings", s->languageSettings);
    ctx.RefTo(f, "CloseBtn", s->CloseBtn);
    return s->ReadMenuID(f, ctx);
}

} // namespace

void RegisterMenuKinds() {
    // A new kind needs its maker above and a row here. The names are what assets spell out, so
    // changing one breaks the assets that use it.
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UIChoicePage", MakeChoicePage}, {"OnTouchEvent", MakeTouch},    {"UIPlayerInfo", MakePlayerInfo},
        {"UIPlayerItem", MakePlayerItem}, {"MenuUI", MakeMenuUI},         {"MixModeTips", MakeMixModeTips},
        {"Navigation", MakeNavigation},   {"MenuSettings", MakeSettings},
    };
    // Checked name by name, so a kind that is already registered keeps its maker while the others
    // are still added.
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
