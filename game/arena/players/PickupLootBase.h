#pragma once
#include "engine/core/Component.h"
#include "game/rules/items/PickupType.h"

namespace zv {
class Transform;
}

class Unit;

// What a player character's pickup and attract areas need of the loot lying on the arena
// floor; the run flow's loot derives from it and decides what a pickup credits.
class PickupLootBase : public zv::Component {
public:
    ::PickupType PickupType = ::PickupType::Gold;

    // Collects the loot (credit, sound) and takes it off the floor.
    virtual void Pickup() = 0;
    // Taken by the pickup area of the character `by`: the loot is that participant's.
    virtual void PickedUpBy(Unit* by) {
        (void)by;
        Pickup();
    }
    // The loot flies to `by`; the transform that attracted it decides whom it credits.
    virtual void SetConsumablesAttractedBy(zv::Transform* by) = 0;

    // Food and boxes wait in the attract circle of a character at full health.
    bool IsConsumable() const {
        return PickupType == ::PickupType::Food || PickupType == ::PickupType::Box ||
               PickupType == ::PickupType::LegendaryBox;
    }
};
