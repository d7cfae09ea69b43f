#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"
#include "game/flow/npc/NPCType.h"
#include "game/rules/items/ShopItem.h"

namespace zv {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace zv
class CardBase;
class LevelUpCard;

// What an offer slot is set up with.
struct UIWarehouseItemSettings {
    zv::Ref<zv::Image> Icon;
    zv::Ref<zv::Text> WeaponEnhancement;
    zv::Ref<zv::Text> ItemName;
    zv::Ref<zv::CanvasGroup> LockTip;
    zv::Ref<zv::Image> Recommend;
    // Shown while the pointer is over the slot; optional.
    zv::Ref<zv::GameObject> HoverMark;

    bool operator==(const UIWarehouseItemSettings&) const = default;
};

// One of the hub's four offer slots: a shop offer (icon, upgrade level, name, lock mark) or a
// level-up card (icon and effect text). A click opens the hub's info panel on the card. A
// bought or used slot stays greyed and ignores clicks until it shows something new. The lock
// map is the run's own, reached through the run at every use.
class UIWarehouseItem : public zv::UiBehaviour, public UIWarehouseItemSettings {
public:
    static constexpr float USED_ALPHA = 0.4f;

    // The first button among the slot's children, taken (and hooked to the slot) on first use.
    zv::Button* ItemBtn();

    void SetShopItemsData(const ShopItem& item);
    void UpdateShopItemsShow();
    void SetUpgradeItemsData(LevelUpCard* card);
    void UpdateLevelItemsShow();
    void InitBaseShowData(CardBase* card);
    void OnClickThisItem();
    void OnBuy();
    void OnUsed();
    void OnSelect() override { OnUsed(); }
    // Toggles the lock of the shown offer; the new state.
    bool UpdateLockState();
    bool GetLockState() const { return m_IsLock; }

    const ShopItem& ShopItemData() const { return m_ShopItemData; }
    LevelUpCard* LevelUpCardData() const { return m_LevelUpCard; }
    NPCType Mode() const { return m_NPCType; }
    bool IsHovered() const { return m_Hovered; }

    unsigned EventMask() const override { return zv::UiOnPointerEnter | zv::UiOnPointerExit; }
    void OnPointerEnter(zv::PointerEventData& data) override;
    void OnPointerExit(zv::PointerEventData& data) override;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetLockMark(bool locked);
    void Unlock();
    void SetIconAlpha(float alpha);
    void SetHover(bool on);
    zv::Button* Btn() const { return m_ItemBtn.Get(); }

    zv::Ref<zv::Button> m_ItemBtn;
    zv::Subscription m_Click;
    ShopItem m_ShopItemData;
    LevelUpCard* m_LevelUpCard = nullptr;
    bool m_IsLock = false;
    bool m_Hovered = false;
    NPCType m_NPCType = NPCType::ShopNPC;
};
