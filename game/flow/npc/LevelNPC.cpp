/*
 * Hands cards to icon slots in order; surplus cards are dropped, surplus slots stay untouched.
 */
#include "game/flow/npc/LevelNPC.h"

#include <algorithm>

#include "game/rules/cards/LevelUpCard.h"

void LevelNPC::SetItems(const std::vector<LevelUpCard*>& items) {
    const std::size_t n = std::min(items.size(), ItemVFXes.size());
    for (std::size_t i = 0; i < n; ++i)
        ItemVFXes[i].SetData(items[i]);
}
