/*
 * Fills the flow's rest-phase slot, unless it is taken, with a chain in which each callback starts
 * the next wait.
 */
#include "game/ui/startup/RestPhaseStandIn.h"

#include "engine/core/Ref.h"
#include "engine/core/Timers.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"

void RestPhaseStandIn::Install() {
    FlowHooks& hooks = FlowHooks::Instance();
    if (hooks.OpenRestPhase) return;
    hooks.OpenRestPhase = [] {
        GameManager* flow = GameManager::Instance();
        if (!flow) return;
        // The callbacks hold this Ref, so a manager destroyed during a wait ends the chain.
        zv::Ref<GameManager> ref(flow);
        flow->GoNextLevel([ref] {
            zv::Timers::Instance().After(
                DARK_SECONDS,
                [ref] {
                    GameManager* g = ref.Get();
                    if (!g) return;
                    g->ReadEnterNextLevel();
                    // Started only now, so CompleteWork comes 0.5 + 1.3 = 1.8 s after
                    // GoNextLevel's callback.
                    zv::Timers::Instance().After(
                        CLEAR_SECONDS,
                        [ref] {
                            if (GameManager* again = ref.Get()) again->CompleteWork();
                        },
                        g);
                },
                ref.Get());
        });
    };
}
