/*
 * Keeps the rows of card slots in step with the cards of the run. One handler, UpdateCardList,
 * serves both the first fill and later changes: FirstInit feeds it the cards already owned, and
 * the card-changed event feeds it gains and losses. Items are keyed by card number in two maps,
 * slot and count, which must be changed together; weapons have an entry per copy in a vector
 * instead. Slots are copied from one template, and their clicks leave through OnItemClick.
 */
#include "game/ui/panels/UICardList.h"

#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/widgets/Text.h"
#include "game/frame/EventHelper.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/run/RunData.h"
#include "game/ui/panels/UIItemBase.h"

void UICardList::Start() {
    m_WeaponItemList.clear();
    if (UIItemBase* slot = ItemTemplate.Get()) {
        // Blanked before any copy is made, so a fresh slot starts without a count; ShowCount fills
        // it from the second copy on.
        if (zv::Text* count = slot->CountText.Get()) count->SetText("");
        slot->Owner().SetActive(false);
    }
    StartRoutine(FirstInit());
    m_CardsChanged = EventHelper::onUpdatePlayerCards.Add(
        [this](CardBase* card, bool equip) { UpdateCardList(card, equip); });
    m_Listening = true;
}

void UICardList::OnDestroy() {
    // The handler captures a bare this and the event outlives the list, so it has to be removed
    // here. m_Listening covers a list destroyed before Start ran, which has no subscription to
    // give back.
    if (m_Listening) EventHelper::onUpdatePlayerCards.Remove(m_CardsChanged);
    m_Listening = false;
    UiBehaviour::OnDestroy();
}

zv::Routine UICardList::FirstInit() {
    co_await zv::EndOfFrame();
    RunData* run = RunData::Instance();
    if (!run) co_return;
    // Copies: a card gained while the list is being built must not move the walk.
    const std::vector<CardBase*> items = run->Items;
    for (CardBase* card : items) {
        UpdateCardList(card, true);
        co_await zv::EndOfFrame();
    }
    const std::vector<WeaponCard*> weapons = run->Weapons;
    for (WeaponCard* weapon : weapons) {
        UpdateCardList(weapon, true);
        co_await zv::EndOfFrame();
    }
}

// Returns nullptr without a template or a parent. The callers then record nothing, so the next
// copy of that card tries again as if it were the first.
UIItemBase* UICardList::MakeSlot(zv::GameObject* parent, CardBase* card) {
    UIItemBase* slot = ItemTemplate.Get();
    if (!slot || !parent) return nullptr;
    UIItemBase* made = UIItemBase::MakeSlot(*slot, *parent);
    if (!made) return nullptr;
    made->ItemSetData(card, [this](UIItemBase* clicked) { OnItemClick.Invoke(clicked); });
    return made;
}

// A count of 3 reads "X3"; a count of 1 clears the text, so single items carry no number.
void UICardList::ShowCount(UIItemBase* slot, int count) {
    if (zv::Text* text = slot ? slot->CountText.Get() : nullptr)
        text->SetText(count >= 2 ? "X" + std::to_string(count) : std::string());
}

void UICardList::UpdateCardList(CardBase* card, bool equip) {
    if (!card) return;
    if (!equip) {
        if (dynamic_cast<PropCard*>(card)) {
            // A discarded item counts down; its slot goes with the last copy.
            auto it = m_PropItemList.find(card->CardNumber);
            if (it == m_PropItemList.end()) return;
            // A reference into the map, so the decrement is stored at once. From 2 copies the
            // first loss leaves 1 and blanks the number; the second reaches 0 and falls through to
            // remove the slot and both map entries.
            int& count = m_PropItemCount[card->CardNumber];
            if (--count > 0) {
                ShowCount(it->second.Get(), count);
                return;
            }
            if (UIItemBase* slot = it->second.Get()) zv::GameObject::Destroy(&slot->Owner());
            m_PropItemList.erase(it);
            m_PropItemCount.erase(card->CardNumber);
            return;
        }
        // Weapons are matched by card number, not by pointer. The vector is in order of gain, so
        // of several equal weapons the one gained first loses its slot.
        for (auto it = m_WeaponItemList.begin(); it != m_WeaponItemList.end(); ++it) {
            UIItemBase* slot = it->Get();
            if (!slot || !slot->propertyBase() || slot->propertyBase()->CardNumber != card->CardNumber)
                continue;
            // The erase invalidates the iterator; the slot pointer was taken out beforehand and is
            // still good for the Destroy.
            m_WeaponItemList.erase(it);
            zv::GameObject::Destroy(&slot->Owner());
            return;
        }
        return;
    }
    // typeid compares the exact class, while the loss branch above uses dynamic_cast, which also
    // accepts derived classes. A new class derived from PropCard would get no slot here until it
    // has a branch of its own.
    if (typeid(*card) == typeid(PropCard)) {
        auto it = m_PropItemList.find(card->CardNumber);
        // An entry whose slot object has died fails the second test; a new slot is then made and
        // the count starts again at 1.
        if (it != m_PropItemList.end() && it->second) {
            const int count = ++m_PropItemCount[card->CardNumber];
            it->second->ItemSetData(card, [this](UIItemBase* clicked) { OnItemClick.Invoke(clicked); });
            ShowCount(it->second.Get(), count);
            return;
        }
        if (UIItemBase* slot = MakeSlot(PropItemParent.Get(), card)) {
            m_PropItemList[card->CardNumber] = zv::Ref<UIItemBase>(slot);
            m_PropItemCount[card->CardNumber] = 1;
        }
    } else if (typeid(*card) == typeid(WeaponCard)) {
        if (UIItemBase* slot = MakeSlot(WeaponItemParent.Get(), card)) {
            // Puts the newest weapon first on screen, while the vector keeps it last.
            slot->Owner().GetTransform().SetAsFirstSibling();
            m_WeaponItemList.emplace_back(slot);
        }
    } else if (typeid(*card) == typeid(CharacterCard)) {
        // The character's slot is not recorded, so neither PropItem nor WeaponItemList reports it.
        MakeSlot(PropItemParent.Get(), card);
    }
}

UIItemBase* UICardList::PropItem(int cardNumber) const {
    auto it = m_PropItemList.find(cardNumber);
    return it == m_PropItemList.end() ? nullptr : it->second.Get();
}

int UICardList::PropItemCount(int cardNumber) const {
    auto it = m_PropItemCount.find(cardNumber);
    return it == m_PropItemCount.end() ? 0 : it->second;
}

zv::UiBehaviour* UICardList::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UICardList>(dst);
}

void UICardList::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    // Copies the settings part alone; the slot maps, the counts and the subscription stay with
    // each instance.
    static_cast<UICardListSettings&>(*this) = static_cast<const UICardList&>(from);
}

bool UICardList::SameSettings(const zv::UiBehaviour& other) const {
    const UICardListSettings& mine = *this;
    const UICardListSettings& theirs = static_cast<const UICardList&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

void UICardList::RemapClone(const zv::UiCloneMap& map) {
    ItemTemplate = map.Map(ItemTemplate);
    if (zv::GameObject* p = PropItemParent.Get()) PropItemParent = zv::Ref<zv::GameObject>(map.Map(p));
    if (zv::GameObject* w = WeaponItemParent.Get()) WeaponItemParent = zv::Ref<zv::GameObject>(map.Map(w));
}
