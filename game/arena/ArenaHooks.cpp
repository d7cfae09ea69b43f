#include "game/arena/ArenaHooks.h"

#include "game/frame/EventHelper.h"

ArenaHooks& ArenaHooks::Instance() {
    static ArenaHooks hooks;
    return hooks;
}

void ArenaHooks::SetMatchState(MatchState state) {
    EventHelper::DispatchMatchStateChange(state, m_MatchState == MatchState::Pause);
    m_MatchState = state;
}

void ArenaHooks::Clear() {
    *this = ArenaHooks();
}
