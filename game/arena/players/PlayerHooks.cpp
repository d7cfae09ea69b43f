/*
 * The slots are one shared set, built on the first call to Instance.
 */
#include "game/arena/players/PlayerHooks.h"

PlayerHooks& PlayerHooks::Instance() {
    static PlayerHooks hooks;
    return hooks;
}
