#pragma once
#include <vector>

#include "game/flow/npc/NPCBase.h"

class ShopItem;

// The shop keeper: its icons are the shop's four offers, and its tip mark goes once the
// player has walked away from it.
class ShopNPC : public NPCBase {
public:
    void PlayerExit(zv::Collider2D* other) override;
    // The first four offers fill the four icon slots.
    void SetItems(const std::vector<ShopItem>& items);
};
