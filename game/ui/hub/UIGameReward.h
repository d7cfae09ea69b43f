#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class AudioClip;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class UiShadow;
} // namespace zv
class SaveManager;

// The in-run diamond bar and its lottery. Diamonds picked up fill a bar of MAXDIAMOND, kept in
// the profile from run to run. At a wave's end a full bar opens the lottery: a cursor sweeps
// over a scale of multipliers; an advert stops it and pays the collected diamonds times the
// multiplier under it, the decline button pays the collected diamonds. Then, or at once when
// the bar is not full, the rest phase begins: the keepers, the hub's buttons and the portal.
class UIGameReward : public UIMenuBase {
public:
    static constexpr int MAXDIAMOND = 20;
    static constexpr float PULSE_SECONDS = 0.7f;
    static constexpr zv::Vec2 PULSE_DISTANCE{2, 2};
    static constexpr float PANEL_SECONDS = 0.5f;
    static constexpr float PAYOUT_HOLD_SECONDS = 1.5f;
    static constexpr float BAR_EMPTY_SECONDS = 0.5f;
    static constexpr zv::Vec2 CURSOR_START{-215, -5};
    static constexpr int REWARDED_ADVERT = 3;

    float CursorSpeed = 1.2f;
    float NoThanksDelayShowTime = 2.0f;
    zv::Ref<zv::Image> SliderImage;
    zv::Ref<zv::RectTransform> Lottery;
    zv::Ref<zv::GameObject> NoThanks;
    zv::Ref<zv::GameObject> Slider;
    zv::Ref<zv::Image> LotteryBG;
    zv::Ref<zv::RectTransform> Tip;
    zv::Ref<zv::Text> TipDiamondValue;
    zv::Ref<zv::RectTransform> Cursor;
    zv::Ref<zv::Text> RewardText;
    zv::Ref<zv::Text> RewardAddText;
    zv::Ref<zv::UiShadow> ShadowEffect;
    std::vector<std::shared_ptr<zv::AudioClip>> CoinClips;

    // Lets screen assets name "UIGameReward" (with its "MenuID").
    static void RegisterKind();
    // The run flow's slots for the bar and the rest phase; the screen is loaded with the other
    // in-run screens. Safe to call again.
    static void InstallFlow();
    // The live screen of the scene, or none.
    static UIGameReward* Current();

    void Setup() override;

    void UpdateSlider(int value);
    void ShowRewardBar();
    void ShowLottery();
    void LookAD();
    void GetReward(bool isMultiply);
    void EnterRest();
    int UpdateMultiply(float x);

    bool GotReward() const { return m_GotReward; }
    bool IsOverFlow() const { return m_IsOverFlow; }
    int Reward() const { return m_Reward; }
    bool IsSweeping() const;
    const std::array<float, 4>& MultiplyRange() const { return m_MultiplyRange; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetFill(float amount);
    void KillPulse();
    void ScalePanel(zv::RectTransform* panel, float to, std::function<void()> done);
    void StartSweep();
    int Collected() const;

    bool m_GotReward = false;
    // The background's authored opacity: it dims the arena only while the lottery is up.
    float m_BackdropAlpha = 0;
    void SetBackdrop(bool up);
    bool m_IsOverFlow = false;
    int m_Reward = 0;
    zv::Tween m_Tweener;
    zv::Tween m_CursorTween;
    zv::TimerHandle m_NoThanksTimer;
    std::array<float, 4> m_MultiplyRange{215, 160, 115, 50};
};
