#pragma once
#include <string>
#include <vector>

#include "game/rules/records/WaveGroupData.h"

namespace zv {
class GraphReader;
}

// One authored wave: its own spawn groups.
class WaveData {
public:
    std::string WaveNumber;
    std::vector<WaveGroupData> GroupsData;
    std::string Remarks;

    void Describe(zv::GraphReader& r);
};
