#pragma once
#include <type_traits>
#include <variant>

#include "engine/core/Math.h"
#include "game/rules/records/EntityType.h"

class UnitStats;
class StructureEffect;

// One pending spawn of the spawner's queue. The stats are the shared authored record, never
// a copy: a unit type for units, a structure's effect for structures.
class SpawnData {
public:
    EntityType UnitType = EntityType::ENEMY;
    zv::Vec2 SpawnPos{};
    std::variant<std::monostate, UnitStats*, StructureEffect*> Stats;

    template <class T> void InitData(EntityType unitType, zv::Vec2 spawnPos, T* data) {
        static_assert(std::is_same_v<T, UnitStats> || std::is_same_v<T, StructureEffect>,
                      "a spawn carries unit stats or a structure's effect");
        UnitType = unitType;
        SpawnPos = spawnPos;
        if (data)
            Stats = data;
        else
            Stats = std::monostate{};
    }

    // Stats as the requested kind: nullptr when empty, and nullptr with an error line when
    // they are of the other kind.
    template <class T> T* GetData() const {
        static_assert(std::is_same_v<T, UnitStats> || std::is_same_v<T, StructureEffect>,
                      "a spawn carries unit stats or a structure's effect");
        if (std::holds_alternative<std::monostate>(Stats)) return nullptr;
        if (const auto* p = std::get_if<T*>(&Stats)) return *p;
        LogWrongKind();
        return nullptr;
    }

private:
    void LogWrongKind() const;
};
