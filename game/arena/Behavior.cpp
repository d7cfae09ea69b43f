#include "game/arena/Behavior.h"

#include "game/arena/ArenaHooks.h"
#include "game/arena/Unit.h"

void Behavior::Init(Unit* parent) {
    m_Parent = parent;
    // Kept once set: a boss's phase behaviours are initialised again at every spawn, and the
    // reference point stays the one they were first given.
    if (m_LocalPlayerRef) return;
    Unit* player = ArenaHooks::Instance().LocalPlayer ? ArenaHooks::Instance().LocalPlayer() : nullptr;
    m_LocalPlayerRef = player ? player->CachedTransform : nullptr;
}
