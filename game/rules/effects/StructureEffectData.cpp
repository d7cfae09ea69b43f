/*
 * Maps the record's two fields to their keys in authored content.
 */
#include "game/rules/effects/StructureEffectData.h"

#include "engine/content/GraphReader.h"

void StructureEffectData::Describe(zv::GraphReader& r) {
    r.Field("SpawnCoolDown", SpawnCoolDown);
    r.Field("Settings", Settings);
}
