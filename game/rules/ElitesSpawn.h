#pragma once

class UnitStats;

enum class EliteType : int { NONE = 0, ELITE = 1, HORDE = 2 };

// A planned elite or horde wave of the run.
class ElitesSpawn {
public:
    int Wave = 0;
    EliteType Type = EliteType::NONE;
    // The elite monster's stats; not owned.
    ::UnitStats* UnitStats = nullptr;
};
