/*
 * Defines the shared NOAD flag, which starts out false.
 */
#include "game/ads/Advertisement.h"

bool Advertisement::NOAD = false;
