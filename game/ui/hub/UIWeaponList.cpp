/*
 * Shows the run's weapons in a row of slots copied from one template. UpdateWeaponList is the
 * entry point: it creates missing slots through MakeSlots, then sets every live slot as owned,
 * free or disabled from the run's weapons and its weapon_slot effect. The slots are reused between
 * updates, so each state has to undo what another one left on the icon, the text and the click.
 */
#include "game/ui/hub/UIWeaponList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/effects/EffectKeys.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/run/RunData.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/panels/UIItemBase.h"

void UIWeaponList::MakeSlots() {
    // Slots authored in Items count too: with SlotCount 6 and two authored slots, four copies are
    // made.
    if (Items.size() >= static_cast<std::size_t>(SlotCount)) return;
    UIItemBase* slotTemplate = ItemTemplate.Get();
    if (!slotTemplate) return;
    zv::Transform* parent = slotTemplate->GetTransform().Parent();
    if (!parent) return;
    // The template only serves as a pattern, so it is hidden, and the copies are switched on one
    // by one.
    slotTemplate->Owner().SetActive(false);
    while (Items.size() < static_cast<std::size_t>(SlotCount)) {
        UIItemBase* slot = UIItemBase::MakeSlot(*slotTemplate, parent->Owner());
        // Without this exit a copy that fails would keep the loop running forever, since Items
        // would not grow.
        if (!slot) return;
        slot->Owner().SetActive(true);
        Items.emplace_back(slot);
    }
}

void UIWeaponList::UpdateWeaponList() {
    RunData* run = RunData::Instance();
    if (!run) return;
    const int slots = run->Effects.GetInt(EffectKey::weapon_slot);
    if (slots <= 0) return;
    MakeSlots();
    const std::size_t owned = run->Weapons.size();
    // With 2 weapons, 4 weapon slots and 6 items, slots 0 and 1 show weapons, 2 and 3 are empty, 4
    // and 5 are disabled. Ownership is tested first, so a weapon beyond the slot limit still shows
    // while there is an item for it.
    for (std::size_t i = 0; i < Items.size(); ++i) {
        UIItemBase* slot = Items[i].Get();
        if (!slot) continue;
        zv::Image* icon = slot->Icon.Get();
        // DisableSlot turns the raycast off, so a slot that has become usable needs it back.
        if (icon) icon->SetRaycastTarget(true);
        if (i < owned) {
            if (icon) icon->Owner().SetActive(true);
            slot->ItemSetData(run->Weapons[i], UIItemBase::CallOn(this, &UIWeaponList::OnClickWeaponItem));
            slot->InitData(run->Weapons[i]);
        } else if (i < static_cast<std::size_t>(slots)) {
            // An empty slot takes no click: the weapon it showed before is gone.
            slot->ItemSetData(nullptr, {});
            if (icon) icon->Owner().SetActive(false);
            if (zv::Text* level = slot->LevelUpText.Get()) level->SetText("");
            slot->SetBackImage(0);
        } else {
            DisableSlot(static_cast<int>(i));
        }
    }
}

void UIWeaponList::DisableSlot(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
    UIItemBase* slot = Items[static_cast<std::size_t>(index)].Get();
    if (!slot) return;
    slot->ItemSetData(nullptr, {});
    if (zv::Image* icon = slot->Icon.Get()) {
        // The slot may have been empty before, which hides the icon; the cross is drawn on that
        // same icon.
        icon->Owner().SetActive(true);
        if (const ItemService* items = ItemService::Instance()) icon->SetSprite(items->ForkSprite);
        icon->SetRaycastTarget(false);
    }
    if (zv::Text* level = slot->LevelUpText.Get()) level->SetText("");
    slot->SetBackImage(0);
}

void UIWeaponList::OnClickWeaponItem(UIItemBase* item) {
    UIWarehouse* hub = UIWarehouse::Instance();
    if (hub && item && item->propertyBase())
        hub->ShowCardInfor(item->propertyBase(), 0, UIWarehouse::MENU_WEAPON, nullptr);
}

zv::UiBehaviour* UIWeaponList::CloneTo(zv::GameObject& dst) const {
    return CloneAs<UIWeaponList>(dst);
}

void UIWeaponList::CopySettings(const zv::UiBehaviour& from) {
    zv::UiBehaviour::CopySettings(from);
    static_cast<UIWeaponListSettings&>(*this) = static_cast<const UIWeaponList&>(from);
}

bool UIWeaponList::SameSettings(const zv::UiBehaviour& other) const {
    const UIWeaponListSettings& mine = *this;
    const UIWeaponListSettings& theirs = static_cast<const UIWeaponList&>(other);
    return zv::UiBehaviour::SameSettings(other) && mine == theirs;
}

// The copied settings still name the source's template and slots; the map swaps in their
// counterparts in the clone.
void UIWeaponList::RemapClone(const zv::UiCloneMap& map) {
    ItemTemplate = map.Map(ItemTemplate);
    for (zv::Ref<UIItemBase>& item : Items)
        item = map.Map(item);
}
