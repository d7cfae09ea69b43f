/*
 * Builds the in-run components from the JSON fields of screen assets, one maker per kind name. A
 * maker adds its component, copies plain values, links references to other objects of the same
 * asset and returns whether the object is usable. Sounds that do not load are reported without
 * failing the object, whereas an unknown menu name or a malformed list of stat icons fails it.
 * RegisterHudKinds publishes the makers under the names that assets use.
 */
#include "game/ui/hud/HudKinds.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/assets/UiKinds.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/arena/camera/DamageVignette.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIJoystick.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/hud/UIProgressBar.h"

namespace {

using Json = zv::UiAssetContext::Json;

// An empty path means that no sound is wanted and leaves the target untouched. A path that cannot
// be loaded sets the target to null and reports the error, and the maker carries on.
void ReadClip(zv::UiAssetContext& ctx, const Json& f, const char* key, std::shared_ptr<zv::AudioClip>& out) {
    std::string path;
    ctx.Read(f, key, path);
    if (path.empty()) return;
    out = zv::AudioClip::Load(path);
    if (!out) ctx.Error(std::string("field \"") + key + "\": no sound at " + path);
}

bool MakePlayerBank(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* b = o.AddComponent<UIPlayerBank>();
    std::string menu;
    ctx.Read(f, "MenuID", menu);
    // An empty name keeps the component's own MenuID; only a name that is given and cannot be
    // parsed stops the maker.
    if (!menu.empty() && !UIMenuBase::ParseMenuType(menu, b->MenuID)) {
        ctx.Error("MenuID names no menu kind: " + menu);
        return false;
    }
    // References are bound once the screen's tree is built, so the maker must not read through
    // them here.
    ctx.RefTo(f, "PlayerInfor", b->PlayerInfor);
    ctx.RefTo(f, "HealthCanvas", b->HealthCanvas);
    ctx.RefTo(f, "HealthSlider", b->HealthSlider);
    ctx.RefTo(f, "HealthValue", b->HealthValue);
    ctx.RefTo(f, "LevelCanvas", b->LevelCanvas);
    ctx.RefTo(f, "LevelSlider", b->LevelSlider);
    ctx.RefTo(f, "LevelText", b->LevelText);
    ctx.RefTo(f, "MaterialsValue", b->MaterialsValue);
    ctx.RefTo(f, "BonusGoldCanvas", b->BonusGoldCanvas);
    ctx.RefTo(f, "BonusGoldLabel", b->BonusGoldLabel);
    ctx.RefTo(f, "DamageVignette", b->DamageVignette);
    return true;
}

bool MakeProgressBar(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* b = o.AddComponent<UIProgressBar>();
    ctx.Read(f, "ProgressColor", b->ProgressColor);
    ctx.RefTo(f, "ProgressImage", b->ProgressImage);
    ctx.RefTo(f, "CanvasGroup", b->CanvasGroup);
    return true;
}

bool MakeTipManager(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* m = o.AddComponent<TipManager>();
    ctx.RefTo(f, "LevelUp", m->LevelUp);
    ctx.RefTo(f, "Coin", m->Coin);
    ctx.RefTo(f, "Promote", m->Promote);
    ctx.RefTo(f, "DamageTemplate", m->DamageTemplate);
    ctx.RefTo(f, "DodgeTemplate", m->DodgeTemplate);
    ctx.RefTo(f, "HealthTemplate", m->HealthTemplate);
    ctx.RefTo(f, "DamageGoldKillIcon", m->DamageGoldKillIcon);
    ReadClip(ctx, f, "PosSounds", m->PosSounds);
    ReadClip(ctx, f, "HarvestNegSounds", m->HarvestNegSounds);
    // The list is optional. Without it TipManager::OnStatAdded finds no entry for any stat and
    // shows no stat texts.
    if (auto it = f.find("StatTipSpriteNames"); it != f.end()) {
        if (!it->is_array()) {
            ctx.Error("field \"StatTipSpriteNames\" should list {\"StatName\", \"Icon\"} entries");
            return false;
        }
        // One malformed entry fails the whole component, even if the entries before it were
        // already stored.
        for (const Json& e : *it) {
            if (!e.is_object()) {
                ctx.Error("field \"StatTipSpriteNames\" holds an entry that is not an object");
                return false;
            }
            // Order matters for duplicates: OnStatAdded takes the first entry whose StatName
            // matches, and if that one has an empty Icon it shows nothing, even when a later
            // duplicate has an icon.
            StatTipSpriteName entry;
            ctx.Read(e, "StatName", entry.StatName);
            ctx.Read(e, "Icon", entry.Icon);
            m->StatTipSpriteNames.push_back(std::move(entry));
        }
    }
    return true;
}

bool MakeJoystick(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    // The class lives in the PlayerUIInput namespace, but assets name it plainly as "UIJoystick".
    auto* j = o.AddComponent<PlayerUIInput::UIJoystick>();
    ctx.RefTo(f, "containerRect", j->containerRect);
    ctx.RefTo(f, "handleRect", j->handleRect);
    ctx.RefTo(f, "MoveTip", j->MoveTip);
    ctx.RefTo(f, "canvasGroup", j->canvasGroup);
    ctx.Read(f, "joystickRange", j->joystickRange);
    ctx.Read(f, "magnitudeMultiplier", j->magnitudeMultiplier);
    ctx.Read(f, "invertXOutputValue", j->invertXOutputValue);
    ctx.Read(f, "invertYOutputValue", j->invertYOutputValue);
    return true;
}

// The vignette takes no settings from the asset, so the fields and the context go unused.
bool MakeVignette(zv::GameObject& o, const Json&, zv::UiAssetContext&) {
    o.AddComponent<DamageVignette>();
    return true;
}

} // namespace

void RegisterHudKinds() {
    const struct {
        const char* Name;
        zv::UiKinds::Maker Make;
    } kinds[] = {
        {"UIPlayerBank", MakePlayerBank}, {"UIProgressBar", MakeProgressBar}, {"TipManager", MakeTipManager},
        {"UIJoystick", MakeJoystick},     {"DamageVignette", MakeVignette},
    };
    // Kinds that are already known are passed over, which makes repeated calls harmless and lets
    // an earlier registration stand.
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
