#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/frame/ClientMsgListener.h"
#include "game/ui/menus/CardRoster.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class Button;
class RawImage;
class Text;
class Transform;
} // namespace zv
class CardBase;
class CharacterCard;
class UIItemBase;
class WeaponCard;

// What the rosters ask of the set-up page's live character preview: the body picture of a
// character card's ID, and the weapons to hold (none for an empty list).
struct RosterPreview {
    std::function<void(int cardId)> UpdateSkin;
    std::function<void(const std::vector<WeaponCard*>& weapons)> ShowWeapon;
};

// The character roster: one slot per character; picking an unlocked character makes it the
// current one at once, a locked one shows its advert progress towards the unlock; the upgrade
// panel raises a character's level with diamonds up to 10. The roster has no preview of its
// own: it drives the set-up page's.
class LevelUp : public UIMenuBase {
public:
    static constexpr int MAX_LEVEL = CardRoster::MAX_LEVEL;

    zv::Ref<zv::RawImage> RawImage;
    zv::Ref<zv::GameObject> CharacterInfo;
    zv::Ref<zv::Text> InforText;
    zv::Ref<UIItemBase> CharacterItemTemplate;
    zv::Ref<zv::GameObject> CharacterItemParent;
    zv::Ref<zv::Text> CharacterName;
    // 0 shown for an unlocked character, 1 for a locked one.
    std::array<zv::Ref<zv::GameObject>, 2> ShowBtns;
    zv::Ref<zv::GameObject> adIcon_DY;
    zv::Ref<zv::Text> LockProgressTxt;
    zv::Ref<zv::GameObject> LevelUpObj;
    zv::Ref<zv::Text> InforText1;
    zv::Ref<zv::Text> InforText2;
    zv::Ref<zv::Text> TextPrice;
    zv::Ref<zv::Text> InforTextLv1;
    zv::Ref<zv::Text> InforTextLv2;

    // Lets screen assets name "LevelUp" (with its "MenuID").
    static void RegisterKind();
    // The preview both rosters draw into; the set-up page fills it in.
    static RosterPreview& Preview();
    // A card's effect text at an upgrade level (-1: the card's own): a character's effects,
    // a weapon's class, name, stats and effects; nothing for other cards.
    static std::string GetStatsText(const CardBase* cardBase, int Level);

    void Setup() override;
    void Init() override;
    void InitCharacter();
    UIItemBase* GetCharacter(int CardNumber) const;
    void SelectCharacter(UIItemBase* itemBase);
    void SetCharacterName();
    void SetWeapon();
    void SelectWeapon(WeaponCard* weapon);
    void SetAdState();
    void OnClickWatchRewardAD();
    void OnClickLevelUp();
    void OnClickCloseLevelUp();
    void InitCharacterLevelUp();
    void OnClickCharacterLevelUp();
    void UpgradeCharacter(const std::any& arg);

    CharacterCard* SelectedCharacter() const { return m_SelectCharacter; }
    UIItemBase* SelectedItem() const { return m_SelectCharacterItem.Get(); }
    const std::vector<zv::Ref<UIItemBase>>& RoleItems() const { return m_RoleItems; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<zv::Ref<UIItemBase>> m_RoleItems;
    CharacterCard* m_SelectCharacter = nullptr;
    zv::Ref<UIItemBase> m_SelectCharacterItem;
    std::string m_Builder;
    ClientMsgHandle m_Listener;
};
