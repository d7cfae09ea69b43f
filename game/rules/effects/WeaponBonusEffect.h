#pragma once
#include "game/rules/effects/Effect.h"

// A weapon bonus with no behaviour of its own: its fields decide what it changes.
class WeaponBonusEffect : public Effect {};
