/*
 * Hands a spawn group's timing, placement, unit entries and wave limits to the content reader.
 */
#include "game/rules/records/WaveGroupData.h"

#include "engine/content/GraphReader.h"
#include "game/rules/records/WaveUnitData.h"

void WaveGroupData::Describe(zv::GraphReader& r) {
    r.Field("spawn_chance", spawn_chance);
    r.Field("spawn_timing", spawn_timing);
    r.Field("repeating", repeating);
    r.Field("repeating_interval", repeating_interval);
    r.Field("reduce_repeating_interval", reduce_repeating_interval);
    r.Field("min_repeating_interval", min_repeating_interval);
    r.Field("area", area);
    r.Field("spawn_dist_away_from_edges", spawn_dist_away_from_edges);
    r.Field("spawn_edge_of_map", spawn_edge_of_map);
    r.Field("WaveUnitsContents", WaveUnitsContents);
    // The list holds pointers to entries the group does not own, so it goes through RefList, while
    // WaveUnitsContents beside it is plain text read as an ordinary field.
    r.RefList("wave_units_data", wave_units_data);
    r.Field("is_neutral", is_neutral);
    r.Field("is_boss", is_boss);
    r.Field("is_horde", is_horde);
    r.Field("min_difficulty", min_difficulty);
    r.Field("min_wave", min_wave);
    r.Field("max_wave", max_wave);
}
