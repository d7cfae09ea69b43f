#pragma once
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

namespace zv {
class Routine;
}
class CardBase;
class UIItemBase;
// What UICardList is set up with.
struct UICardListSettings {
    // The authored slot copied for every card; hidden at start.
    zv::Ref<UIItemBase> ItemTemplate;
    // Holds the item and character slots.
    zv::Ref<zv::GameObject> PropItemParent;
    // Holds the weapon slots.
    zv::Ref<zv::GameObject> WeaponItemParent;

    bool operator==(const UICardListSettings&) const = default;
};

// The local player's owned cards in the pause panel: a slot per weapon (the newest first),
// one slot per distinct item with its count, and the character's slot. Filled one card per
// frame when the game scene starts, then kept up by the card-changed event. Clicks on any
// slot are passed on through OnItemClick.
class UICardList : public zv::UiBehaviour, public UICardListSettings {
public:
    zv::Event<UIItemBase*> OnItemClick;

    // The card-changed event's handler: equip true when the card was gained.
    void UpdateCardList(CardBase* card, bool equip);
    // Lists the cards already owned, one a frame, from the end of the current frame.
    zv::Routine FirstInit();

    const std::vector<zv::Ref<UIItemBase>>& WeaponItemList() const { return m_WeaponItemList; }
    UIItemBase* PropItem(int cardNumber) const;
    int PropItemCount(int cardNumber) const;

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;
    void Start() override;
    void OnDestroy() override;

private:
    UIItemBase* MakeSlot(zv::GameObject* parent, CardBase* card);
    void ShowCount(UIItemBase* slot, int count);

    std::unordered_map<int, zv::Ref<UIItemBase>> m_PropItemList;
    std::unordered_map<int, int> m_PropItemCount;
    std::vector<zv::Ref<UIItemBase>> m_WeaponItemList;
    zv::Subscription m_CardsChanged;
    bool m_Listening = false;
};
