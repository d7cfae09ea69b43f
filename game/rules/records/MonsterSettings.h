#pragma once
#include <string>

#include "game/rules/records/UnitStats.h"

namespace zv {
class GraphReader;
}

// One monster entry: a numbered unit type.
class MonsterSettings {
public:
    // Its position in the database's monster array.
    int ID = 0;
    // Stable number: a planned elite wave stores it and finds the entry by it again on resume.
    int Nubmer = 0;
    std::string Name;
    UnitStats Settings;
    std::string Remarks;

    void Describe(zv::GraphReader& r);
};
