#pragma once
#include <string>

#include "game/rules/records/EntityType.h"

namespace zv {
class GraphReader;
}
class MonsterSettings;

// One unit entry of a spawn group: which monster, how many per firing and how likely each is.
class WaveUnitData {
public:
    std::string Number;
    EntityType UnitType = EntityType::ENEMY;
    int min_number = 1;
    int max_number = 1;
    float spawn_chance = 1.0f;
    std::string MonsterSettingsContent;
    // Not owned: an entry of the database's monsters.
    MonsterSettings* UnitData = nullptr;
    std::string Remarks;

    void Describe(zv::GraphReader& r);
};
