/*
 * Reads a weapon-stack marker's names and ids after the fields it shares with NullEffect.
 */
#include "game/rules/WeaponStackEffect.h"

#include "engine/content/GraphReader.h"

void WeaponStackEffect::Describe(zv::GraphReader& r) {
    NullEffect::Describe(r);
    r.Field("WeaponStackedName", WeaponStackedName);
    r.Field("WeaponStackedID", WeaponStackedID);
    r.Field("StatDisplayedName", StatDisplayedName);
    r.Field("StatName", StatName);
}
