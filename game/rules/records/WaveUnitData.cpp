/*
 * Hands one unit entry to the content reader; the monster goes through Ref because the entry only
 * points at it and does not own it.
 */
#include "game/rules/records/WaveUnitData.h"

#include "engine/content/GraphReader.h"
#include "game/rules/records/MonsterSettings.h"

void WaveUnitData::Describe(zv::GraphReader& r) {
    r.Field("Number", Number);
    r.Field("UnitType", UnitType);
    r.Field("min_number", min_number);
    r.Field("max_number", max_number);
    r.Field("spawn_chance", spawn_chance);
    r.Field("MonsterSettingsContent", MonsterSettingsContent);
    r.Ref("UnitData", UnitData);
    r.Field("Remarks", Remarks);
}
