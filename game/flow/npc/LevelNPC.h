#pragma once
#include <vector>

#include "game/flow/npc/NPCBase.h"

class LevelUpCard;

// The level keeper: its icons are the four level-up cards on offer. Its tip mark stays when
// the player walks away; the hub takes it down once the choices are made.
class LevelNPC : public NPCBase {
public:
    // The first four cards fill the four icon slots.
    void SetItems(const std::vector<LevelUpCard*>& items);
};
