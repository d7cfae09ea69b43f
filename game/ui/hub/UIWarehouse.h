#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/flow/npc/NPCType.h"
#include "game/rules/items/ShopItem.h"
#include "game/ui/menus/UIMenuBase.h"

namespace zv {
class AudioClip;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace zv
class CardBase;
class ItemStatsPanel;
class LevelUpCard;
class PickupItem;
class UIPlayerAttributes;
class UIWarehouseItem;
class UIWeaponList;
class WeaponCard;

// What the hub hands to the rest-phase characters and the box items. The run flow's pieces
// fill it when they load; an empty entry does nothing.
struct UIWarehouseLinks {
    // The shop keeper shows the icons of the four offers above it.
    std::function<void(const std::vector<ShopItem>& items)> SetShopItems;
    // The level keeper holds the four level-up cards of the first pending level.
    std::function<void(const std::vector<LevelUpCard*>& cards)> SetLevelItems;
    // The level keeper's mark that a choice waits.
    std::function<void(bool on)> SetLevelTipPoint;
    // A box item was taken or recycled: it leaves the run's box items and the arena.
    std::function<void(PickupItem* item)> UsePickup;
};

// The rest-phase hub (screen UIWarehouse): the four offer slots of the shop keeper or of the
// level keeper, the reroll with its price and free rerolls, the locks, the info panel of one
// card with the buttons of its kind (buy, pick, take, recycle, combine, lock), the owned-weapon
// list and the stats panel. It keeps its offers from one rest phase to the next; prices and
// free rerolls are set afresh at every wave end. In a Single run it stores the run snapshot
// after every change a resumed run must not lose. Its panels move in scaled time.
//
// The pending levels and the lock map belong to the wave service and to the run; a reset or a
// resume may replace them, so the hub reaches them through their owners at every use.
class UIWarehouse : public UIMenuBase {
public:
    static constexpr float ANIMATIONTIME = 0.3f;
    // The reference width: a panel at x = R is out of view to the right, at -R to the left.
    static constexpr float R = 640;
    static constexpr float SIDE_IN_X = 37;
    static constexpr float INFOR_IN_X = -60;
    static constexpr float WEAPONS_IN_X = 50;
    static constexpr float LOCK_HIDDEN_X = 10000;
    static constexpr float HP_SHOP_RATE = 0.05f;
    static constexpr float TIP_BLINK_ALPHA = 0.3f;
    static constexpr float TIP_BLINK_SECONDS = 1.5f;
    static constexpr float HINT_FADE_SECONDS = 2.0f;
    static constexpr float LOCKED_BACK_ALPHA = 0.7f;
    static constexpr float UNLOCKED_BACK_ALPHA = 0.3f;
    static constexpr int SLOT_COUNT = 4;

    // The kinds of the info panel.
    static constexpr std::string_view MENU_SHOP = "Shop";
    static constexpr std::string_view MENU_UPGRADE = "Upgrade";
    static constexpr std::string_view MENU_BOX = "Box";
    static constexpr std::string_view MENU_WEAPON = "Weapon";

    using Clip = std::shared_ptr<zv::AudioClip>;

    // Layout, bound from the screen asset.
    zv::Ref<zv::RectTransform> ItemsTranform;
    zv::Ref<zv::RectTransform> WeaponsTransform;
    zv::Ref<zv::RectTransform> CardInforTransform;
    zv::Ref<zv::RectTransform> BoxSelectTransform;
    zv::Ref<zv::RectTransform> LevelSelectTransform;
    zv::Ref<zv::RectTransform> ShopBuyTransform;
    zv::Ref<zv::RectTransform> WeaponSynthTransform;
    zv::Ref<zv::RectTransform> RecycleTransform;
    zv::Ref<zv::RectTransform> RefreshTransform;
    zv::Ref<zv::RectTransform> CancleTransform;
    zv::Ref<zv::RectTransform> AttributesTransform;
    zv::Ref<zv::RectTransform> SwitchTransform;
    zv::Ref<zv::RectTransform> LockButtonTransform;
    zv::Ref<zv::GameObject> Buttons;
    zv::Ref<UIPlayerAttributes> PlayerAttributes;
    zv::Ref<::ItemStatsPanel> ItemStatsPanel;
    zv::Ref<zv::Text> RefreshText;
    zv::Ref<zv::Text> ShopBuyText;
    zv::Ref<zv::Text> CanSelectCountText;
    zv::Ref<zv::Text> RecycleText;
    zv::Ref<zv::Text> HandleTip;
    zv::Ref<zv::Image> PriceIcon;
    zv::Ref<zv::Image> LockIcon;
    zv::Ref<zv::Image> LockBackImage;
    zv::Ref<::UIWeaponList> UIWeaponList;
    zv::Ref<zv::CanvasGroup> TipCanvas;
    std::vector<Clip> CombineSounds;
    std::vector<Clip> RecycleSounds;
    std::array<zv::Ref<UIWarehouseItem>, SLOT_COUNT> WarehouseItems;

    // The scene's hub: the cached one, else the first found in the scene (then cached).
    static UIWarehouse* Instance();
    // The keepers' and box items' side; the run flow's pieces set it.
    static UIWarehouseLinks& Links();
    // Lets screen assets name "UIWarehouse" (with its "MenuID" and sounds).
    static void RegisterKind();

    void Setup() override;

    // Wave end (and a resumed run): prices, free rerolls, new offers or the restored ones.
    void SetData();
    void RoundOver();
    void GameResumed();
    void UpdateShopRerollPrice();
    void UpdateRefreshText();
    void SetShopItems();
    void FillShopItemsWhenLocked(const std::vector<ShopItem>& locked_items);
    void SetUpgradeItems();
    void SetCardPrice(CardBase* card, int wave);
    void UpdateShopBuyText();
    void UpdateLockSprite(bool isLock);
    void HandleTipAniamtion(std::string_view text);
    void TipCanvasGroupAniamtion(bool on);

    // The keepers.
    void ShowItems(NPCType type);
    void HideItems();
    void ClearAllUI();
    void ShowShopOptions();
    void ShowUpgradeOptions();

    // The info panel and its buttons.
    void ShowCardInfor(CardBase* card, int waveValue, std::string_view menuType, PickupItem* pickupItem);
    void HideCardInfor(CardBase* card);
    void OnWarehouseItemClick(UIWarehouseItem* slot);
    void RefreshItems();
    void OnClickUpdateLockState();
    void ShopBuyCard();
    void CombineWeapon();
    void RecycleCard();
    void OnBoxItemSelect();
    void SelectUpgradeCard();
    bool CanBuy();
    bool CanCombineWeapon() const;
    void OnItemCombineButtonPressed(WeaponCard* weapon);
    // The gold a card sells for now.
    static int RecycleValue(const CardBase* card);

    // Motion.
    void ItemsShowAniamtion();
    void ItemsHideAniamtion(std::function<void()> onComplete);
    void CardInforAniamtion(bool show, std::function<void()> onComplete = {});
    void ClearAllMenu();
    void UpgradeSelectAniamtion(bool show);
    void ShopBuyBtnAnimation(bool show);
    void BoxMenuAnimation(bool show);
    void WeaponMenuAniamtion(bool show);
    void WeaponsAniamtion(bool show);
    void SwitchWeaponList();
    void Cancle();
    void UpdateCancleBtnState(bool show);
    void AnimationScale(zv::RectTransform* target, float value, float time);
    void AnimationPosx(zv::RectTransform* target, float value, float time,
                       std::function<void()> onComplete = {});
    void SetFirstPos(zv::RectTransform* rect, float x);

    // State, for the screen's own parts and tests.
    const std::vector<ShopItem>& ShopItems() const { return m_ShopItems; }
    const std::vector<ShopItem>& TempShopItems() const { return m_TempShopItems; }
    const std::array<LevelUpCard*, SLOT_COUNT>& LevelUpCards() const { return m_LevelUpCards; }
    int RerollPrice() const { return m_RerollPrice; }
    int ShopRerollPrice() const { return m_ShopRerollPrice; }
    int UpgradeRerollPrice() const { return m_UpgradeRerollPrice; }
    int LastRerollPrice() const { return m_LastRerollPrice; }
    int InitialFreeRerolls() const { return m_InitialFreeRerolls; }
    int FreeRerolls() const { return m_FreeRerolls; }
    int CardPrice() const { return m_CardPrice; }
    bool IsShowInforPanel() const { return m_IsShowInforPanel; }
    bool IsShowItemsPanel() const { return m_IsShowItemsPanel; }
    bool IsShowCombineBtn() const { return m_IsShowCombineBtn; }
    bool IsShowWeapons() const { return m_IsShowWeapons; }
    const std::string& CurrentMenu() const { return m_CurrentMenu; }
    NPCType OpenKeeper() const { return m_NPCType; }
    CardBase* ShownCard() const { return m_CardBase; }
    UIWarehouseItem* ClickedSlot() const { return m_WarehouseItem.Get(); }

    // The hub's buttons, bound from the screen asset.
    zv::Button* BuyButton() const { return m_Buy.Get(); }
    zv::Button* PickButton() const { return m_Pick.Get(); }
    zv::Button* TakeButton() const { return m_Take.Get(); }
    zv::Button* RecycleButton() const { return m_Recycle.Get(); }
    zv::Button* CombineButton() const { return m_Combine.Get(); }
    zv::Button* LockButton() const { return m_Lock.Get(); }
    zv::Button* CancleButton() const { return m_Cancle.Get(); }
    zv::Button* SwitchButton() const { return m_Switch.Get(); }
    zv::Button* RefreshButton() const { return m_Refresh.Get(); }

protected:
    void OnDestroy() override;

private:
    void RefreshShopItems();
    void RefreshUpgradeItems();
    // The run snapshot, in a Single run.
    void SaveState();
    void ShowSelectCount();
    void PlayClose();
    static std::vector<int>* UpgradesProcess();
    std::vector<LevelUpCard*> LevelUpCardList() const;
    void GiveKeeperShopItems();
    void GiveKeeperLevelItems();
    // Whether x is one of the parked positions, out of view.
    static bool IsParked(float x) { return x >= R || x <= -R; }

    std::vector<ShopItem> m_ShopItems;
    std::vector<ShopItem> m_TempShopItems;
    std::array<LevelUpCard*, SLOT_COUNT> m_LevelUpCards{};
    int m_RerollPrice = 0;
    int m_ShopRerollPrice = 0;
    int m_UpgradeRerollPrice = 0;
    int m_LastRerollPrice = -1;
    int m_InitialFreeRerolls = 0;
    int m_FreeRerolls = 0;
    int m_CardPrice = 0;
    bool m_IsShowInforPanel = false;
    bool m_IsShowItemsPanel = false;
    bool m_IsShowCombineBtn = false;
    bool m_IsShowWeapons = false;
    std::string m_CurrentMenu;
    PickupItem* m_PickupItem = nullptr;
    NPCType m_NPCType = NPCType::None;
    CardBase* m_CardBase = nullptr;
    zv::Ref<UIWarehouseItem> m_WarehouseItem;
    zv::Ref<zv::CanvasGroup> m_CancleBtnCanvas;
    // The price icon as authored (the materials); the health shop swaps it.
    std::string m_GoldIcon;
    // What runs when the slots' hide motion ends; run at once when that motion is cut short.
    std::function<void()> m_ItemsHidden;
    zv::Tween m_TipBlink;
    zv::Tween m_HintFade;

    zv::Ref<zv::Button> m_Buy, m_Pick, m_Take, m_Recycle, m_Combine, m_Lock, m_Cancle, m_Switch, m_Refresh;
    std::vector<std::pair<zv::Ref<zv::Button>, zv::Subscription>> m_Clicks;
};
