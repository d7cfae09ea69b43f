/*
 * Draws one offer slot of the hub and passes its clicks on. A slot is filled either with a shop
 * offer or with a level-up card; the fill sets m_NPCType, which later decides what a click opens
 * in the hub's info panel. Both fills share InitBaseShowData for the icon, frame, recommend mark
 * and name colour. Locks live in the run's LockedShopItems, keyed by card number, and m_IsLock
 * mirrors that entry for the offer on show.
 */
#include "game/ui/hub/UIWarehouseItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/cards/CardBase.h"
#include "game/rules/cards/LevelUpCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/run/RunData.h"
#include "game/ui/hub/UIWarehouse.h"

void UIWarehouseItem::Awake() {
    UiBehaviour::Awake();
    ItemBtn();
}

// Finds the button on first use and subscribes to its click in the same step, so a slot filled
// before Awake works and the handler is added just once. If no button is found, the next call
// searches again.
zv::Button* UIWarehouseItem::ItemBtn() {
    if (!m_ItemBtn) {
        m_ItemBtn = zv::Ref<zv::Button>(Owner().GetComponentInChildren<zv::Button>(true));
        if (zv::Button* button = Btn()) m_Click = button->OnClick.Add([this] { OnClickThisItem(); });
    }
    return m_ItemBtn.Get();
}

// Clears the hover here so that a slot hidden under the pointer does not come back lit.
void UIWarehouseItem::OnDisable() {
    SetHover(false);
    UiBehaviour::OnDisable();
}

void UIWarehouseItem::OnDestroy() {
    if (zv::Button* button = Btn()) button->OnClick.Remove(m_Click);
    UiBehaviour::OnDestroy();
}

void UIWarehouseItem::SetShopItemsData(const ShopItem& item) {
    m_ShopItemData = item;
    UpdateShopItemsShow();
}

void UIWarehouseItem::UpdateShopItemsShow() {
    m_NPCType = NPCType::ShopNPC;
    CardBase* card = m_ShopItemData.Card;
    // A slot the roll left without an offer shows nothing and takes no click.
    if (zv::Button* button = ItemBtn()) button->SetInteractable(card && !m_ShopItemData.IsBought);
    // InitBaseShowData returns early without a card, so the icon of the previous offer has to be
    // cleared here.
    if (!card)
        if (zv::Image* icon = Icon.Get()) icon->SetSprite(std::string());
    SetIconAlpha(m_ShopItemData.IsBought ? USED_ALPHA : 1.0f);
    // A card with LevelUp() 2 reads "LV.2"; at 0 the text is emptied, which also wipes what the
    // last offer left.
    if (zv::Text* level = WeaponEnhancement.Get())
        level->SetText(card && card->LevelUp() > 0 ? "LV." + std::to_string(card->LevelUp()) : std::string());
    RunData* run = RunData::Instance();
    // Read afresh from the run at each fill, so a lock shows again when its offer returns, in
    // whichever slot it lands.
    m_IsLock = card && run && run->LockedShopItems.contains(card->CardNumber);
    SetLockMark(m_IsLock);
    InitBaseShowData(card);
    if (zv::Text* name = ItemName.Get())
        name->SetText(card ? ExtensionsStatic::GetTranslation(card->ItemName, {}) : std::string());
}

void UIWarehouseItem::SetUpgradeItemsData(LevelUpCard* card) {
    m_LevelUpCard = card;
    UpdateLevelItemsShow();
}

void UIWarehouseItem::UpdateLevelItemsShow() {
    m_NPCType = NPCType::LevelNPC;
    // Hides just the mark: the shop offer's entry in the run's lock map stays, and the next shop
    // fill brings the mark back.
    SetLockMark(false);
    if (zv::Text* level = WeaponEnhancement.Get()) level->SetText("");
    SetIconAlpha(1.0f);
    // OnUsed greys the slot and disables its button after a pick, so a new card has to undo both.
    if (zv::Button* button = ItemBtn()) button->SetInteractable(true);
    InitBaseShowData(m_LevelUpCard);
    if (zv::Text* name = ItemName.Get())
        name->SetText(m_LevelUpCard ? m_LevelUpCard->GetEffectsText(-1) : "");
}

void UIWarehouseItem::InitBaseShowData(CardBase* card) {
    if (!card) return;
    if (zv::Image* icon = Icon.Get()) icon->SetSprite(card->IconPath);
    if (zv::Button* button = ItemBtn())
        if (zv::Image* frame = button->Owner().GetComponent<zv::Image>())
            if (const ItemService* items = ItemService::Instance())
                frame->SetSprite(items->GetLevelSprite(true, card->Level() - 1));
    if (zv::Image* mark = Recommend.Get()) {
        const RunData* run = RunData::Instance();
        const bool recommended = run && run->CheckRecommendWeapons(card);
        // Hidden through zero alpha, so the mark's object stays active.
        mark->SetColor(recommended ? zv::Color::White() : zv::Color{1, 1, 1, 0});
    }
    if (zv::Text* name = ItemName.Get())
        if (const GameData* data = GameData::Instance())
            name->SetColor(data->GetLevelTextColor(card->Level() - 1, 1));
}

void UIWarehouseItem::OnClickThisItem() {
    UIWarehouse* hub = UIWarehouse::Instance();
    if (!hub) return;
    if (m_NPCType == NPCType::LevelNPC)
        hub->ShowCardInfor(m_LevelUpCard, 0, UIWarehouse::MENU_UPGRADE, nullptr);
    else if (m_NPCType == NPCType::ShopNPC)
        hub->ShowCardInfor(m_ShopItemData.Card, m_ShopItemData.WaveValue, UIWarehouse::MENU_SHOP, nullptr);
}

// Unlocks first so that a bought offer leaves the run's lock map and is not kept as a locked one.
// IsBought stays in the slot's data, so a later redraw greys it again.
void UIWarehouseItem::OnBuy() {
    if (m_IsLock) Unlock();
    m_ShopItemData.IsBought = true;
    OnUsed();
}

void UIWarehouseItem::OnUsed() {
    m_LevelUpCard = nullptr;
    if (zv::Button* button = ItemBtn()) button->SetInteractable(false);
    SetIconAlpha(USED_ALPHA);
}

// Toggles the lock and returns the state after the call. False therefore means either unlocked
// just now or, with no run or no card, nothing changed.
bool UIWarehouseItem::UpdateLockState() {
    if (m_IsLock) {
        Unlock();
        return false;
    }
    RunData* run = RunData::Instance();
    CardBase* card = m_ShopItemData.Card;
    if (!run || !card) return false;
    m_IsLock = true;
    run->LockedShopItems[card->CardNumber] = m_ShopItemData;
    SetLockMark(true);
    return true;
}

// The erase needs the offer's card for its key, so this must run before m_ShopItemData is
// replaced.
void UIWarehouseItem::Unlock() {
    m_IsLock = false;
    SetLockMark(false);
    if (RunData* run = RunData::Instance(); run && m_ShopItemData.Card)
        run->LockedShopItems.erase(m_ShopItemData.Card->CardNumber);
}

void UIWarehouseItem::SetLockMark(bool locked) {
    if (zv::CanvasGroup* mark = LockTip.Get()) mark->SetAlpha(locked ? 1.0f : 0.0f);
}

void UIWarehouseItem::SetIconAlpha(float alpha) {
    if (zv::Image* icon = Icon.Get()) icon->SetColor({1, 1, 1, alpha});
}

void UIWarehouseItem::SetHover(bool on) {
    m_Hovered = on;
    if (zv::GameObject* mark = HoverMark.Get()) mark->SetActive(on);
}

void UIWarehouseItem::OnPointerEnter(zv::PointerEventData&) {
    // A greyed slot takes no click, so it does not light up either.
    const zv::Button* button = Btn();
    SetHover(button && button->IsInteractable());
}

void UIWarehouseItem::OnPointerExit(zv::PointerEventData&) {
    SetHover(false);
}

zv::UiBehaviour* UIWarehouseItem::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIWarehouseItem>(dst);
}

// The cast relies on the source being a UIWarehouseItem too. Just the UIWarehouseItemSettings part
// is assigned on top of the base settings.
void UIWarehouseItem::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UIWarehouseItemSettings&>(*this) = static_cast<const UIWarehouseItem&>(from);
}

bool UIWarehouseItem::SameSettings(const zv::UiBehaviour& other) const {
    const UIWarehouseItemSettings& mine = *this;
    const UIWarehouseItemSettings& theirs = static_cast<const UIWarehouseItem&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// Points the references at the clone's own parts; left as they were, the clone would draw into the
// parts of its source. HoverMark is mapped as a plain object pointer, so it is skipped when unset.
void UIWarehouseItem::RemapClone(const zv::UiCloneMap& map) {
    Icon = map.Map(Icon);
    WeaponEnhancement = map.Map(WeaponEnhancement);
    ItemName = map.Map(ItemName);
    LockTip = map.Map(LockTip);
    Recommend = map.Map(Recommend);
    if (zv::GameObject* hover = HoverMark.Get()) HoverMark = zv::Ref<zv::GameObject>(map.Map(hover));
}
