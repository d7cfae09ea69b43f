/*
 * Hands one wave to the content reader, its spawn groups nested by value.
 */
#include "game/rules/records/WaveData.h"

#include "engine/content/GraphReader.h"

void WaveData::Describe(zv::GraphReader& r) {
    r.Field("WaveNumber", WaveNumber);
    r.Field("GroupsData", GroupsData);
    r.Field("Remarks", Remarks);
}
