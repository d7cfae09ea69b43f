/*
 * Keeps the one shared set of slots, made on first use.
 */
#include "game/arena/structures/StructureHooks.h"

StructureHooks& StructureHooks::Instance() {
    static StructureHooks hooks;
    return hooks;
}
