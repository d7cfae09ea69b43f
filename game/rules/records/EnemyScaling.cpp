/*
 * Hands the three monster multipliers to the content reader under their field names.
 */
#include "game/rules/records/EnemyScaling.h"

#include "engine/content/GraphReader.h"

void EnemyScaling::Describe(zv::GraphReader& r) {
    r.Field("Health", Health);
    r.Field("Damage", Damage);
    r.Field("Speed", Speed);
}
