#include "game/adgate/Advertisement.h"

bool Advertisement::NOAD = false;
