/*
 * Writes the error line for GetData's mismatch case, giving UnitType as its number.
 */
#include "game/rules/records/SpawnData.h"

#include "engine/core/Log.h"

void SpawnData::LogWrongKind() const {
    zv::Log::ErrorF("SpawnData: the stats of a spawn of kind {} were read as the other kind",
                    static_cast<int>(UnitType));
}
