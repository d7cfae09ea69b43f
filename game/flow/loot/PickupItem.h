#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/physics/TriggerReceiver2D.h"

namespace zv {
class Collider2D;
class SpriteRenderer;
} // namespace zv

class CardBase;
class PropCard;

// A box item lying in the rest phase: an item card won from a box during the wave. Once it
// has landed, the local player walking onto it opens the card's panel (take or recycle) and
// walking off closes it; taking or recycling it removes it from the list of box items.
class PickupItem : public zv::Component, public zv::TriggerReceiver2D {
public:
    // Where the template is registered (ItemService names it).
    static constexpr const char* TEMPLATE_PATH = "Prefabs/Pickups/PickupItem";

    // Shows the card's icon.
    zv::Ref<zv::SpriteRenderer> SpriteRenderer;
    // Reacts to contact; false until its arrival ends.
    bool m_TrggerEnable = false;
    PropCard* m_Item = nullptr;

    // Set by whoever lays it out: the list it leaves when used, and what its contact opens
    // and closes (the hub's card panel).
    std::vector<PropCard*>* BoxItems = nullptr;
    std::function<void(CardBase* card, int price, std::string_view from, PickupItem* item)> ShowCardInfor;
    std::function<void(CardBase* card)> HideCardInfor;

    // Registers the template under path from its authored settings:
    //   {"layer": "Pickup", "radius": 24, "sortingLayer": "Pickup"}
    static zv::PrefabId RegisterTemplate(std::string path, const nlohmann::ordered_json& settings);
    // Loads the authored template at the content path and registers it; none when missing.
    static zv::PrefabId LoadTemplate(std::string_view path = TEMPLATE_PATH);

    // The card it offers (an item card; another kind offers nothing) and its icon.
    void SetData(CardBase* card);
    void OpenTriggerCall() { m_TrggerEnable = true; }
    // Taken or recycled: out of the box items, and out of the arena.
    void OnUsed();
    PropCard* Item() const { return m_Item; }

    // Only the local player's pickup area counts as walking onto it.
    void OnTriggerEnter2D(zv::Collider2D* self, zv::Collider2D* other) override;
    void OnTriggerExit2D(zv::Collider2D* self, zv::Collider2D* other) override;

private:
    static bool IsLocalPickupArea(const zv::Collider2D* other);
};
