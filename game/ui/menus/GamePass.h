#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiTypes.h"
#include "game/frame/ClientMsgListener.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class AudioClip;
class Button;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
class UiColorEffect;
} // namespace zv
class PassItem;
class PassItemInfor;
class PlayerSave;

namespace STORE {

class PassData;
class PassItemData;

// The level pass page: a ladder with one reward cell per track and pass level, built one cell
// a frame from the page's first frame, highest level on top. A click on a reached level claims
// every level up to it; on any other level it opens the popup that names the rewards. The page
// also carries the currency conversion panel: diamonds to the middle currency and the middle
// to the high one, at the store's ratios.
class GamePass : public UIMenuBase {
public:
    static constexpr float INFOR_HIDDEN_Y = 10000;
    static constexpr int DIAMOND_DIGITS = 7;
    static constexpr float PULSE_SECONDS = 1.0f;
    static constexpr zv::Vec2 PULSE_DISTANCE{5, 5};
    static constexpr float DISSOLVE_SOFTNESS = 0.85f;
    static constexpr float DISSOLVE_SECONDS = 1.0f;
    static constexpr float DISSOLVE_DELAY = 0.6f;
    static constexpr zv::Color DISSOLVE_COLOR{0, 160.0f / 255.0f, 1, 1};
    // Which direction ShowConversionPage sets up: diamonds to the middle currency.
    static constexpr int LOW_TO_MIDDLE = 2;
    static constexpr int HIGH_CURRENCY = 3;
    static constexpr zv::Color SHORT_COLOR{1, 0, 0, 1};
    static constexpr zv::Color COUNT_COLOR{1, 1, 1, 1};

    // Lets screen assets name "GamePass" (with its "MenuID").
    static void RegisterKind();

    std::shared_ptr<zv::AudioClip> LevelUp;
    zv::Ref<zv::Text> DiamondText;
    zv::Ref<zv::RectTransform> InforPage;
    std::vector<zv::Ref<PassItemInfor>> PassItemInfors;
    zv::Ref<zv::GameObject> FreeItemTemplate;
    zv::Ref<zv::GameObject> FreeItemContainer;
    zv::Ref<zv::GameObject> AdvancedItemTemplate;
    zv::Ref<zv::GameObject> AdvancedItemContainer;

    zv::UiSprite LowGoldSprite;
    zv::UiSprite MiddleGoldSprite;
    zv::UiSprite HighGoldSprite;
    zv::Ref<zv::Text> Currency_2;
    zv::Ref<zv::Text> Currency_3;
    zv::Ref<zv::Slider> ConversionSlider;
    zv::Ref<zv::Text> CountValue;
    zv::Ref<zv::Text> NeedValue;
    zv::Ref<zv::Image> NeedIcon;
    zv::Ref<zv::Image> TargetIcon;
    zv::Ref<zv::GameObject> ConversionTip;
    zv::Ref<zv::Image> TipIcon;
    zv::Ref<zv::UiColorEffect> ConfirmEffect;

    void Setup() override;

    zv::Routine InitPassPage();
    void InitPassDataItemData(bool free, PassItemData& passItemData, int index, int passIndex);
    void ShowCanUnlockTip(PassItemData& passItemData);
    void OnClickPassItem(int index);
    void UnlockPassItem(int index);
    void OnGetAllUnlockPassItem();
    void CloseInforPage();
    void UpdateInforPageState();
    void UpdateDiamond(const std::any& value);

    void ShowConversionPage(int currencyType);
    void SetSliderValueMinMax(bool min);
    void UpdateSliderValue(int add);
    void OnSliderValueUpdate(float value);
    void OnClickConversion();
    void ShowTip();
    void UpdateCurrency();
    // Closes the conversion panel (its close button and Esc).
    void CloseConversionPage();
    // The conversion panel: the slider's parent.
    zv::GameObject* ConversionPanel() const;

    // The cells of level index, one per track (none for a track without a cell there).
    const std::vector<PassItemData*>& LevelCells(int index) const;
    bool IsBuilt() const { return m_Built; }
    int SelectItemIndex() const { return m_SelectItemIndex; }
    float ItemMaxEx() const { return m_ItemMaxEx; }
    bool IsInforShown() const;
    int MiddleCurrencyCount() const { return m_MiddleCurrencyCount; }
    int HighCurrencyCount() const { return m_HighCurrencyCount; }
    int ConversionCount() const { return m_ConversionCount; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool HasReward(PassItemData& data) const;
    void ColourCount(float value);
    int& Available();
    void PlayClick() const;
    void SetInforInput(bool on);

    int m_SelectItemIndex = -1;
    float m_ItemMaxEx = 0;
    std::vector<PassData>* m_PassDatas = nullptr;
    std::map<int, std::vector<PassItemData*>> m_PassItemDic;
    PlayerSave* m_Save = nullptr;
    zv::Vec2 m_LastInforPos;

    int m_MiddleCurrencyCount = 0;
    int m_HighCurrencyCount = 0;
    int m_ConversionCount = 0;
    int m_CurrencyRatio = 0;
    int m_CurrencyType = 0;
    int m_NeedCurrency = 0;

    zv::Ref<zv::Button> m_InforClose;
    zv::Ref<zv::ScrollRect> m_Ladder;
    ClientMsgHandle m_DiamondListener;
    bool m_Built = false;
};

} // namespace STORE
