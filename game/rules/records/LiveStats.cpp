/*
 * Fills a unit's live values, either from another LiveStats or from the authored unit type; both
 * copies overwrite and never add.
 */
#include "game/rules/records/LiveStats.h"

#include "game/rules/records/UnitStats.h"

void LiveStats::Copy(const LiveStats& stats, bool ignore_health) {
    if (!ignore_health) health = stats.health;
    speed = stats.speed;
    damage = stats.damage;
    armor = stats.armor;
    dodge = stats.dodge;
}

void LiveStats::Copy_State(const UnitStats& stats) {
    health = stats.Health;
    speed = stats.Speed;
    damage = stats.Damage;
}
