/*
 * Keeps the process-wide hook table, built at the first Instance call.
 */
#include "game/rules/RunHooks.h"

RunHooks& RunHooks::Instance() {
    static RunHooks hooks;
    return hooks;
}
