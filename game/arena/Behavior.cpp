#include "game/arena/Behavior.h"

#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"

void Behavior::Init(Unit* parent) {
    m_Parent = parent;
    Unit* player = ArenaHooks::Instance().LocalPlayer ? ArenaHooks::Instance().LocalPlayer() : nullptr;
    m_LocalPlayerRef = player ? player->CachedTransform : nullptr;
}
