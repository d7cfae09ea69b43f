#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace zv
class DamageVignette;

// The in-run HUD (screen UIGamePlayerUI), shown as an overlay: the local player's health
// bar and value, the experience bar with the level, the materials counter, which pops each
// time the gold changes and shrinks back in scaled time, and the counter of uncollected bonus
// materials. It carries the damage vignette that the local player drives. It follows the
// local participant only.
class UIPlayerBank : public UIMenuBase {
public:
    static constexpr float POP_SCALE = 1.7f;
    // How far below the materials counter the coins of a cleared arena fly, in canvas units.
    static constexpr float ASSETS_DROP = 120;

    zv::Ref<zv::CanvasGroup> PlayerInfor;
    zv::Ref<zv::CanvasGroup> HealthCanvas;
    zv::Ref<zv::Image> HealthSlider;
    zv::Ref<zv::Text> HealthValue;
    zv::Ref<zv::CanvasGroup> LevelCanvas;
    zv::Ref<zv::Image> LevelSlider;
    zv::Ref<zv::Text> LevelText;
    zv::Ref<zv::Text> MaterialsValue;
    zv::Ref<zv::CanvasGroup> BonusGoldCanvas;
    zv::Ref<zv::Text> BonusGoldLabel;
    zv::Ref<::DamageVignette> DamageVignette;

    // The live HUD of the scene, or none.
    static UIPlayerBank* Current();

    void UpdateHaveCoins(int gold);
    void UpdateXPSlider(float cur_xp, float nex_xp);
    void UpdateLevel();
    void UpdateNoPickCoins(int value);
    void SetPlayerPageState(float value);
    void SetHealthAndExSlderState(float value);
    // The world point under the materials counter, through the game's render camera.
    zv::Vec2 GetAssetsWorldPos() const;

    // What the local player writes its health into (the HUD's bar, label and vignette).
    PlayerBank ForPlayer();

    zv::Transform* MaterialTransform() const;

    unsigned Hooks() const override { return zv::HookUpdate; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetNumber(zv::Text* text, int value);

    // The materials counter's object, whose transform is the one that pops.
    zv::Ref<zv::GameObject> m_MaterialCachedTrans;
    zv::Subscription m_GoldSub, m_LevelSub, m_XpSub;
};
