#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/players/PlayerLifeBar.h"

namespace zv {
class CanvasGroup;
class Image;
class Transform;
} // namespace zv

// What a life bar is set up with.
struct UIProgressBarSettings {
    zv::Color ProgressColor = zv::Color::White();
    zv::Ref<zv::Image> ProgressImage;
    zv::Ref<zv::CanvasGroup> CanvasGroup;

    bool operator==(const UIProgressBarSettings&) const = default;
};

// The small life bar floating over a player character or a boss. Its owner drives it: it
// shows and hides it, feeds it every health change and calls FlashTime once a frame. A
// drop paints the bar white until the owner's next FlashTime; the first value after the
// bar is made never flashes, whatever the authored fill was.
class UIProgressBar : public zv::UiBehaviour,
                      public UIProgressBarSettings,
                      public PlayerLifeBar,
                      public BossLifeBar {
public:
    static constexpr float FLASH_SECONDS = 0.1f;

    void Init() override;
    void SetShowState(bool show);
    void Show() override { SetShowState(true); }
    void Hide() override { SetShowState(false); }
    bool IsHidden() const override;
    void UpdateValue(float current_val, float max_val) override;
    void FlashTime(float deltaTime) override;

    bool Initialized() const { return m_Initialized; }
    float FlashTimeLeft() const { return m_FlashTime; }

    // The life-bar asset of that key built on a world-space canvas riding on the actor, hidden
    // and in its normal colour; nullptr with a log line when the asset is missing or holds no bar.
    static UIProgressBar* Build(std::string_view assetKey, zv::Transform& actor);

    // A player character's handle on the bar: forwards while the bar lives, then does nothing.
    static std::shared_ptr<PlayerLifeBar> LinkFor(UIProgressBar* bar);

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;

private:
    bool m_Initialized = false;
    float m_FlashTime = FLASH_SECONDS;
};
