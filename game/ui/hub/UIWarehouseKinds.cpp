/*
 * Builds the hub's components from the JSON fields of screen assets. A maker adds its component to
 * the object being built, fills it from the fields and returns false when the object cannot serve;
 * problems are reported through the asset context. RegisterKind ties the makers to the kind names
 * that assets use.
 */
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hub/UIWarehouseItem.h"
#include "game/ui/hub/UIWeaponList.h"
#include "game/ui/panels/UIItemBase.h"

namespace {

using Json = zv::UiAssetContext::Json;

// A missing key leaves the list as it was. An entry that is not a string ends the reading but
// keeps the clips loaded so far, while a path that gives no sound is reported and skipped: good,
// unloadable, good yields two clips.
void ReadClips(zv::UiAssetContext& ctx, const Json& f, const char* key, std::vector<UIWarehouse::Clip>& out) {
    auto it = f.find(key);
    if (it == f.end()) return;
    if (!it->is_array()) {
        ctx.Error(std::string("field \"") + key + "\" should be a list of sound paths");
        return;
    }
    for (const Json& path : *it) {
        if (!path.is_string()) {
            ctx.Error(std::string("field \"") + key + "\" holds something that is not a sound path");
            return;
        }
        if (auto clip = zv::AudioClip::Load(path.get<std::string>()))
            out.push_back(std::move(clip));
        else
            ctx.Error(std::string("field \"") + key + "\": no sound at " + path.get<std::string>());
    }
}

bool MakeWarehouse(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* hub = o.AddComponent<UIWarehouse>();
    // Only a bad menu id fails the hub; trouble with its sounds is reported and the screen is
    // still built.
    if (!hub->ReadMenuID("UIWarehouse", UIMenuBase::MenuType::UIWarehouse, f, ctx)) return false;
    ReadClips(ctx, f, "CombineSounds", hub->CombineSounds);
    ReadClips(ctx, f, "RecycleSounds", hub->RecycleSounds);
    return true;
}

bool MakeWarehouseItem(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* slot = o.AddComponent<UIWarehouseItem>();
    ctx.RefTo(f, "Icon", slot->Icon);
    ctx.RefTo(f, "WeaponEnhancement", slot->WeaponEnhancement);
    ctx.RefTo(f, "ItemName", slot->ItemName);
    ctx.RefTo(f, "LockTip", slot->LockTip);
    ctx.RefTo(f, "Recommend", slot->Recommend);
    ctx.RefTo(f, "HoverMark", slot->HoverMark);
    return true;
}

bool MakeWeaponList(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* list = o.AddComponent<UIWeaponList>();
    ctx.RefTo(f, "ItemTemplate", list->ItemTemplate);
    ctx.Read(f, "SlotCount", list->SlotCount);
    // MakeSlots casts this count to an unsigned size, where -1 would turn into a huge number and
    // the copying would not stop.
    if (list->SlotCount < 0) list->SlotCount = 0;
    return true;
}

} // namespace

void UIWarehouse::RegisterKind() {
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UIWarehouse", MakeWarehouse},
        {"UIWarehouseItem", MakeWarehouseItem},
        {"UIWeaponList", MakeWeaponList},
    };
    // A name that is already registered keeps its maker, so a repeated call is harmless.
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
