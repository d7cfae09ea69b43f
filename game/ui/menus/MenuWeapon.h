#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/frame/ClientMsgListener.h"
#include "game/ui/menus/CardRoster.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Image;
class RawImage;
class Text;
} // namespace zv
class CardBase;
class CharacterCard;
class MyGridLayout;
class UIItemBase;
class UISelectButton;
class WeaponCard;

// The weapon roster: the current character's first weapons (the recommended ones first, on
// a row of their own); the weapon picked is the one the character starts runs with, stored at
// once. The upgrade panel raises a weapon's level with diamonds up to 10, with a tab for each
// tier the weapon exists in.
class MenuWeapon : public UIMenuBase {
public:
    static constexpr int MAX_LEVEL = CardRoster::MAX_LEVEL;
    static constexpr int TIER_COUNT = 4;
    static constexpr float FADE_SECONDS = 0.15f;
    static constexpr float FADE_STAGGER = 0.05f;

    zv::Ref<zv::RawImage> RawImage;
    zv::Ref<UIItemBase> WeaponItemTemplate;
    zv::Ref<zv::GameObject> WeaponItemParent;
    zv::Ref<MyGridLayout> WeaponGridLayoutGroup;
    zv::Ref<UIItemBase> CurWeaponItem;
    zv::Ref<zv::Text> InforText;
    zv::Ref<zv::GameObject> LevelUpObj;
    zv::Ref<zv::Text> ItemText;
    zv::Ref<zv::Image> HeadIcon;
    zv::Ref<zv::Text> ItemName;
    zv::Ref<zv::Text> ItemType;
    zv::Ref<zv::Text> TextPrice;
    zv::Ref<zv::Image> IconBackgroundImage;
    zv::Ref<zv::Text> TxtLevelUp;
    std::array<zv::Ref<UISelectButton>, TIER_COUNT> Btns;
    int CurSelectIndex = -1;

    // Lets screen assets name "MenuWeapon" (with its "MenuID").
    static void RegisterKind();
    // A weapon's class line, tier-coloured name line, stats (with the preview of Level when it
    // is above the weapon's own) and effects at Level; nothing for other cards.
    static std::string GetStatsText(const CardBase* cardBase, int Level);
    static std::string WeaponText(const WeaponCard& weapon, int statsLevel, int effectsLevel);
    // The translated classes of a card, joined with ",".
    static std::string ClassNames(const CardBase& card, bool colored);

    void Setup() override;
    void Init() override;
    void InitWeaponList(const std::vector<WeaponCard*>& weapons);
    void SelectWeapon(UIItemBase* itemBase);
    void SetCurWeapon();
    UIItemBase* GetWeapon(int CardNumber) const;
    void OnClickLevelUp();
    void OnClickBtns(int Index);
    void SetSelect();
    void InitLevelUp(WeaponCard* weapon);
    void OnClickSureLevelUp();
    void OnClickCloseLevelUp();
    void UpgradeWeapon(const std::any& arg);

    CharacterCard* SelectedCharacter() const { return m_SelectCharacter; }
    WeaponCard* SelectedWeapon() const { return m_SelectWeapon; }
    const std::vector<zv::Ref<UIItemBase>>& WeaponItems() const { return m_WeaponItems; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CharacterCard* m_SelectCharacter = nullptr;
    WeaponCard* m_SelectWeapon = nullptr;
    std::vector<zv::Ref<UIItemBase>> m_WeaponItems;
    std::vector<WeaponCard*> m_Weapons;
    std::string m_Builder;
    ClientMsgHandle m_Listener;
};
