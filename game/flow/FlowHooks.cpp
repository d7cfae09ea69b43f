/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "game/flow/FlowHooks.h"

FlowHooks& FlowHooks::Instance() {
    static FlowHooks hooks;
    return hooks;
}
