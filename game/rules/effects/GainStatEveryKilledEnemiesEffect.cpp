/*
 * Loads the stat and amount of a kill-count marker after the base fields.
 */
#include "game/rules/effects/GainStatEveryKilledEnemiesEffect.h"

#include "engine/content/GraphReader.h"

void GainStatEveryKilledEnemiesEffect::Describe(zv::GraphReader& r) {
    NullEffect::Describe(r);
    r.Field("Stat", Stat);
    r.Field("StatNumber", StatNumber);
}
