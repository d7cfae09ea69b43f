/*
 * Defines the static settings object and returns a non-owning pointer to it.
 */
#include "game/frame/ServerGameConfig.h"

ServerGameConfig ServerGameConfig::_ins;

ServerGameConfig* ServerGameConfig::Instance() {
    return &_ins;
}
