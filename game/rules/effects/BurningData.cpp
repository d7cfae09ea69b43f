/*
 * Binds the authored burning fields to their content names; From has no entry, so reading content
 * does not set it.
 */
#include "game/rules/effects/BurningData.h"

#include "engine/content/GraphReader.h"

void BurningData::Describe(zv::GraphReader& r) {
    r.Field("Chance", Chance);
    r.Field("Damage", Damage);
    r.Field("Duration", Duration);
    r.Field("Spread", Spread);
    r.Field("BurningType", BurningType);
}
