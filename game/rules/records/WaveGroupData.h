#pragma once
#include <string>
#include <vector>

namespace zv {
class GraphReader;
}
class WaveUnitData;

// A spawn group: when it comes due, how often it repeats, where its units appear, and the
// unit entries it fires together. Authored groups are shared; the wave director changes clones.
class WaveGroupData {
public:
    float spawn_chance = 1.0f;
    int spawn_timing = 1;
    int repeating = 999;
    int repeating_interval = 3;
    int reduce_repeating_interval = 0;
    int min_repeating_interval = 1;
    // -1: anywhere in the spawn zone; otherwise the size the units spread within.
    int area = -1;
    int spawn_dist_away_from_edges = 0;
    bool spawn_edge_of_map = false;
    std::string WaveUnitsContents;
    // Not owned: entries of the database's unit-entry catalogue (or the director's own copies).
    std::vector<WaveUnitData*> wave_units_data;
    bool is_neutral = false;
    bool is_boss = false;
    bool is_horde = false;
    int min_difficulty = 0;
    int min_wave = 0;
    int max_wave = 99;

    // A copy with a list of its own that holds the same unit entries.
    WaveGroupData Clone() const { return *this; }

    void Describe(zv::GraphReader& r);
};
