/*
 * Extends the common keeper with a tip mark that ends on exit and icons filled from a list of
 * offers.
 */
#include "game/flow/npc/ShopNPC.h"

#include <algorithm>

#include "game/rules/items/ShopItem.h"

void ShopNPC::PlayerExit(zv::Collider2D* other) {
    NPCBase::PlayerExit(other);
    SetTipPointState(false);
}

void ShopNPC::SetItems(const std::vector<ShopItem>& items) {
    // Three offers fill slots 0 to 2 and leave slot 3 as it was.
    const std::size_t n = std::min(items.size(), ItemVFXes.size());
    for (std::size_t i = 0; i < n; ++i)
        ItemVFXes[i].SetData(items[i].Card);
}
