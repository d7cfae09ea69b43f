/*
 * Holds the shared slots and match state, and works out which run belongs to a unit.
 */
#include "game/arena/ArenaHooks.h"

#include "game/arena/Unit.h"
#include "game/arena/players/PlayerController.h"
#include "game/frame/EventHelper.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"

ArenaHooks& ArenaHooks::Instance() {
    static ArenaHooks hooks;
    return hooks;
}

void ArenaHooks::SetMatchState(MatchState state) {
    // Dispatch comes before the store: the comparison needs the phase being left. Going from Pause
    // to Pause also dispatches, with true.
    EventHelper::DispatchMatchStateChange(state, m_MatchState == MatchState::Pause);
    m_MatchState = state;
}

void ArenaHooks::Clear() {
    *this = ArenaHooks();
}

RunData* ArenaHooks::PlayerRunOf(const Unit* unit) const {
    if (!unit || !unit->IsPlayerCharacter()) return nullptr;
    if (RunDataOf) return RunDataOf(unit);
    // A PlayerController without Info ends with null here; the roster is not searched for it.
    if (const auto* player = dynamic_cast<const PlayerController*>(unit))
        return player->Info ? player->Info->RunData.get() : nullptr;
    if (!PlayerCharacter) return nullptr;
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && PlayerCharacter(*info) == unit) return info->RunData.get();
    return nullptr;
}

bool ArenaHooks::IsAIPlayer(const Unit* unit) {
    const RunData* run = Instance().PlayerRunOf(unit);
    // A unit without a run, null included, counts as not AI.
    return run && !run->HasControl();
}
