/*
 * Registers hit-flash templates from JSON and runs the flash on each object made from one. The
 * registered builder puts a sprite, an animator and the flash component on the root. Hit only sets
 * an animator trigger; LateUpdate then reads which state the animator is in and shows, fades or
 * hides the sprite to match. The animator is thus the only record of whether a flash is running,
 * and the component keeps just the two indices it resolved in the controller.
 */
#include "game/arena/effects/HitFlash.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorComponent.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/UnitTemplate.h"

namespace {
using Json = nlohmann::ordered_json;

// A flash that shows for a fifth of a second when hit and hides again.
const char* DEFAULT_FLASH = R"({"default": "Idle",
 "states": [{"name": "Idle", "duration": 1, "loop": true},
            {"name": "Flash", "duration": 0.2, "transitions": [{"to": "Idle"}]}],
 "anyState": [{"trigger": "Hit", "to": "Flash"}]})";
} // namespace

zv::PrefabId HitFlash::RegisterTemplate(std::string path, nlohmann::ordered_json settings) {
    const std::string where = path;
    return zv::Prefabs::Register(
        std::move(path),
        [where](zv::GameObject& root, const Json& s) {
            std::shared_ptr<zv::AnimatorController> controller;
            if (auto a = s.find("animator"); a != s.end())
                controller = zv::AnimatorController::FromJson(*a, where);
            // Covers both a template with no "animator" entry and one whose entry gave no
            // controller.
            if (!controller) controller = zv::AnimatorController::FromText(DEFAULT_FLASH, where);
            auto* sprite = root.AddComponent<zv::SpriteRenderer>();
            const std::string picture = UnitTemplate::Read<std::string>(s, "sprite", "", where);
            // An empty name is allowed and leaves the sprite without a picture; only a named
            // picture that fails to load is logged.
            if (!picture.empty() && !sprite->SetSprite(picture))
                zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "", picture));
            sprite->SetSortingLayerName(UnitTemplate::Read<std::string>(s, "sortingLayer", "Default", where));
            sprite->SetSortingOrder(UnitTemplate::Read<int>(s, "sortingOrder", 0, where));
            auto* animator = root.AddComponent<zv::AnimatorComponent>(std::move(controller));
            // The flash component comes last so that it wakes with both parts in place.
            auto* flash = root.AddComponent<HitFlash>();
            flash->Animator = animator;
            flash->Sprite = sprite;
            // Has to follow the Animator assignment, because the lookup goes through that
            // reference.
            flash->SetFlashState(UnitTemplate::Read<std::string>(s, "flashState", "Flash", where));
        },
        std::move(settings));
}

zv::PrefabId HitFlash::RegisterFromContent(std::string_view path) {
    // A path already registered returns its id here, so its JSON is read only on first use.
    if (zv::PrefabId id = zv::Prefabs::Find(path)) return id;
    if (path.empty()) return {};
    std::optional<Json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "HitFlash", path));
        return {};
    }
    return RegisterTemplate(std::string(path), std::move(*doc));
}

void HitFlash::Awake() {
    if (!Animator) Animator = Owner().GetComponent<zv::AnimatorComponent>();
    if (!Sprite) Sprite = Owner().GetComponent<zv::SpriteRenderer>();
    SetFlashState("Flash");
    // Starts hidden, so nothing shows before the first hit.
    if (zv::SpriteRenderer* s = Sprite.Get()) s->SetEnabled(false);
}

void HitFlash::SetFlashState(std::string_view name) {
    // Cleared first, so that with no animator or controller both stay -1 instead of keeping
    // indices from an earlier lookup.
    m_HitTrigger = m_FlashState = -1;
    if (const zv::AnimatorComponent* a = Animator.Get(); a && a->GetAnimator().Controller()) {
        const zv::AnimatorController& c = *a->GetAnimator().Controller();
        m_HitTrigger = c.FindTrigger(HIT_TRIGGER);
        m_FlashState = c.FindState(name);
    }
}

void HitFlash::Hit() {
    if (zv::AnimatorComponent* a = Animator.Get()) a->GetAnimator().SetTrigger(m_HitTrigger);
}

bool HitFlash::IsFlashing() const {
    const zv::AnimatorComponent* a = Animator.Get();
    // An unresolved state (-1) counts as not flashing, whatever index the animator reports.
    return a && m_FlashState >= 0 && a->GetAnimator().CurrentStateIndex() == m_FlashState;
}

void HitFlash::LateUpdate() {
    zv::SpriteRenderer* s = Sprite.Get();
    if (!s) return;
    const bool on = IsFlashing();
    if (s->Enabled() != on) s->SetEnabled(on);
    if (on) {
        zv::Color c = s->GetColor();
        // Fades from opaque to clear over the state: at a normalized time of 0.25 the alpha is
        // 0.75. Animator needs no null test here, since IsFlashing is true only when it resolves.
        c.a = 1.0f - Animator->GetAnimator().NormalizedTime();
        s->SetColor(c);
    }
}
