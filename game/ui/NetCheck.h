#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/widgets/Image.h"

namespace zv {
class UiScreenAsset;
}

// What the no-network overlay is set up with: its overlay and its backdrop.
struct NetCheckSettings {
    zv::Ref<zv::CanvasGroup> m_Canvas;
    zv::Ref<zv::Image> m_Back;

    bool operator==(const NetCheckSettings&) const = default;
};

// Watches the network every frame. While the device has no network at all, its overlay
// is up (alpha 1, taking every touch) and its backdrop blinks twice as it comes up; the
// frame the network is back, the overlay goes (alpha 0, touches pass through). It only
// blocks: it retries nothing and says nothing beyond its authored look.
class NetCheck : public zv::UiBehaviour, public NetCheckSettings {
public:
    // Over every screen, under the loading curtain.
    static constexpr int SORT_ORDER = 20000;
    static constexpr float BLINK_HALF_CYCLE = 0.15f;
    static constexpr int BLINK_HALF_CYCLES = 4;

    bool m_Show = false;

    // The overlay built from its asset on a canvas of its own that sorts over every screen
    // and survives scene loads. nullptr, with a log line, when the asset holds no NetCheck.
    static NetCheck* Create(const zv::UiScreenAsset& asset);
    // The same from the game's own look, content/ui/NetCheck.screen.json (start-up makes it
    // once); nullptr with a log line when the asset is missing or broken.
    static NetCheck* CreateFromContent();
    // Whether some overlay is up now.
    static bool IsShowing();

    unsigned Hooks() const override { return zv::HookUpdate; }
    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Check();

    float m_BackAlpha = 1; // the backdrop's authored alpha, where every blink ends
    zv::Tween m_Blink;
};
