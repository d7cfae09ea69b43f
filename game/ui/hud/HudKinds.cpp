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

template <class T> void RefTo(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::Ref<T>& out) {
    ctx.Reference(f, key, [&ctx, key, &out](zv::GameObject& target) {
        if (T* t = target.GetComponent<T>())
            out = zv::Ref<T>(t);
        else
            ctx.Error(std::string("reference \"") + key + "\": \"" + target.Name() +
                      "\" has no such component");
    });
}

void RectRef(zv::UiAssetContext& ctx, const Json& f, const char* key, zv::Ref<zv::RectTransform>& out) {
    ctx.Reference(f, key, [&out](zv::GameObject& target) {
        out = zv::Ref<zv::RectTransform>(zv::RectTransform::Of(target));
    });
}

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
    if (!menu.empty() && !UIMenuBase::ParseMenuType(menu, b->MenuID)) {
        ctx.Error("MenuID names no menu kind: " + menu);
        return false;
    }
    RefTo(ctx, f, "PlayerInfor", b->PlayerInfor);
    RefTo(ctx, f, "HealthCanvas", b->HealthCanvas);
    RefTo(ctx, f, "HealthSlider", b->HealthSlider);
    RefTo(ctx, f, "HealthValue", b->HealthValue);
    RefTo(ctx, f, "LevelCanvas", b->LevelCanvas);
    RefTo(ctx, f, "LevelSlider", b->LevelSlider);
    RefTo(ctx, f, "LevelText", b->LevelText);
    RefTo(ctx, f, "MaterialsValue", b->MaterialsValue);
    RefTo(ctx, f, "BonusGoldCanvas", b->BonusGoldCanvas);
    RefTo(ctx, f, "BonusGoldLabel", b->BonusGoldLabel);
    RefTo(ctx, f, "DamageVignette", b->DamageVignette);
    return true;
}

bool MakeProgressBar(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* b = o.AddComponent<UIProgressBar>();
    ctx.Read(f, "ProgressColor", b->ProgressColor);
    RefTo(ctx, f, "ProgressImage", b->ProgressImage);
    RefTo(ctx, f, "CanvasGroup", b->CanvasGroup);
    return true;
}

bool MakeTipManager(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* m = o.AddComponent<TipManager>();
    RefTo(ctx, f, "LevelUp", m->LevelUp);
    RefTo(ctx, f, "Coin", m->Coin);
    RefTo(ctx, f, "Promote", m->Promote);
    RefTo(ctx, f, "DamageTemplate", m->DamageTemplate);
    RefTo(ctx, f, "DodgeTemplate", m->DodgeTemplate);
    RefTo(ctx, f, "HealthTemplate", m->HealthTemplate);
    RefTo(ctx, f, "DamageGoldKillIcon", m->DamageGoldKillIcon);
    ReadClip(ctx, f, "PosSounds", m->PosSounds);
    ReadClip(ctx, f, "HarvestNegSounds", m->HarvestNegSounds);
    if (auto it = f.find("StatTipSpriteNames"); it != f.end()) {
        if (!it->is_array()) {
            ctx.Error("field \"StatTipSpriteNames\" should list {\"StatName\", \"Icon\"} entries");
            return false;
        }
        for (const Json& e : *it) {
            if (!e.is_object()) {
                ctx.Error("field \"StatTipSpriteNames\" holds an entry that is not an object");
                return false;
            }
            StatTipSpriteName entry;
            ctx.Read(e, "StatName", entry.StatName);
            ctx.Read(e, "Icon", entry.Icon);
            m->StatTipSpriteNames.push_back(std::move(entry));
        }
    }
    return true;
}

bool MakeJoystick(zv::GameObject& o, const Json& f, zv::UiAssetContext& ctx) {
    auto* j = o.AddComponent<PlayerUIInput::UIJoystick>();
    RectRef(ctx, f, "containerRect", j->containerRect);
    RectRef(ctx, f, "handleRect", j->handleRect);
    RefTo(ctx, f, "MoveTip", j->MoveTip);
    RefTo(ctx, f, "canvasGroup", j->canvasGroup);
    ctx.Read(f, "joystickRange", j->joystickRange);
    ctx.Read(f, "magnitudeMultiplier", j->magnitudeMultiplier);
    ctx.Read(f, "invertXOutputValue", j->invertXOutputValue);
    ctx.Read(f, "invertYOutputValue", j->invertYOutputValue);
    return true;
}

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
    for (const auto& k : kinds)
        if (!zv::UiKinds::Has(k.Name)) zv::UiKinds::Register(k.Name, k.Make);
}
