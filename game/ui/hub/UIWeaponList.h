#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiBehaviour.h"

class UIItemBase;

// What the owned-weapon list is set up with.
struct UIWeaponListSettings {
    // The slot the list's slots are copied from, and how many there are; slots authored in
    // Items already count towards them.
    zv::Ref<UIItemBase> ItemTemplate;
    int SlotCount = 0;
    std::vector<zv::Ref<UIItemBase>> Items;

    bool operator==(const UIWeaponListSettings&) const = default;
};

// The hub's list of the run's weapons: one slot per weapon owned, then the free weapon slots
// empty, then a cross on every slot the character cannot use. A click on a weapon opens the
// hub's info panel on it.
class UIWeaponList : public zv::UiBehaviour, public UIWeaponListSettings {
public:
    void UpdateWeaponList();
    void DisableSlot(int index);
    void OnClickWeaponItem(UIItemBase* item);

    UiBehaviour* CloneTo(zv::GameObject& dst) const override;
    bool SameSettings(const zv::UiBehaviour& other) const override;
    void RemapClone(const zv::UiCloneMap& map) override;

protected:
    void CopySettings(const zv::UiBehaviour& from) override;

private:
    // Copies the template until the list holds SlotCount slots (the screen's references are
    // bound once its tree is built, so on first use).
    void MakeSlots();
};
