#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Timers.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Button;
class Image;
class RawImage;
class RectTransform;
class Text;
} // namespace zv

// What a settlement is set up with.
struct UISettlementSettings {
    zv::Ref<zv::RectTransform> Content;
    zv::Ref<zv::RectTransform> Background;
    zv::Ref<zv::Text> LvTextLeft;
    zv::Ref<zv::Text> LvTextRight;
    zv::Ref<zv::Image> SliderValue;
    zv::Ref<zv::RawImage> LevelUpTip;
    zv::Ref<zv::Text> TipObject;
    // Closes the level-up message (its button, and Esc while it shows).
    zv::Ref<zv::Button> CloseButton;

    bool operator==(const UISettlementSettings&) const = default;
};

// The end page's pass settlement: the run's combat time becomes pass experience (one level per
// share of the pass's whole experience), the profile is saved, and the pass bar fills level by
// level. A level gained leaves a message up until it is closed; otherwise the panel closes
// itself a moment later.
class UISettlement : public zv::UiBehaviour, public UISettlementSettings {
public:
    static constexpr float SHOW_SECONDS = 0.2f;
    static constexpr float FILL_SECONDS = 1.0f;
    static constexpr float AUTO_CLOSE_SECONDS = 2.5f;
    static constexpr float CLOSE_SECONDS = 0.5f;
    static constexpr zv::Vec2 HIDDEN_POSITION{10000, 0};
    static constexpr zv::Color MAX_COLOR{199 / 255.0f, 97 / 255.0f, 20 / 255.0f, 1};
    static constexpr zv::Color TIP_COLOR{0, 1, 1, 1};

    // Lets screen assets name "UISettlement".
    static void RegisterKind();

    void ScoreSettle();
    void ShowGoldSettle();
    void GetEx(float fillValue);
    void ShowTip(bool show);
    void ClosePage();

    int Level() const { return m_Level; }
    float LevelAdd() const { return m_LevelAdd; }
    float ExSliderValue() const { return m_ExSliderValue; }
    bool IsMaxLevel() const { return m_IsMaxLevel; }
    bool IsMessageShown() const;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowLevels();
    // Both sides "LV.Max" on a full bar in the finished pass's colour.
    void ShowMaxLevel();

    int m_Level = 0;
    // The pass's number of levels.
    int m_LastLevel = 0;
    float m_LevelAdd = 0;
    float m_ExSliderValue = 0;
    bool m_IsMaxLevel = false;
    bool m_Settled = false;
    zv::TimerHandle m_CloseTimer;
};
