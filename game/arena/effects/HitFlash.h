#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"

namespace zv {
class AnimatorComponent;
class SpriteRenderer;
} // namespace zv

// The picture of a hit flash: its animator plays the flash on the trigger "Hit", and the
// sprite shows, fading, only while the flash state runs.
class HitFlash : public zv::Component {
public:
    static constexpr const char* HIT_TRIGGER = "Hit";

    zv::Ref<zv::AnimatorComponent> Animator;
    zv::Ref<zv::SpriteRenderer> Sprite;

    // Registers a flash template authored as JSON:
    //   {"sprite": "sprites/fx/hit_flash", "sortingLayer": "Effect", "sortingOrder": 5,
    //    "flashState": "Flash", "animator": {animator controller with a "Hit" trigger}}
    static zv::PrefabId RegisterTemplate(std::string path, nlohmann::ordered_json settings);
    // The template at the content path, registered from its JSON on first use; none (with a
    // log line) when the file is missing.
    static zv::PrefabId RegisterFromContent(std::string_view path);

    // The animator state that shows the flash ("Flash" unless set), resolved once here.
    void SetFlashState(std::string_view name);
    // Sets the trigger "Hit" (resolved once, at creation).
    void Hit();
    // The flash state is running.
    bool IsFlashing() const;

    unsigned Hooks() const override { return zv::HookLateUpdate; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    int m_HitTrigger = -1;
    int m_FlashState = -1;
};
