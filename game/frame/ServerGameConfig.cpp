#include "game/frame/ServerGameConfig.h"

ServerGameConfig ServerGameConfig::_ins;

ServerGameConfig* ServerGameConfig::ins() {
    return &_ins;
}
