/*
 * Reads one upgrade level's record, whose effects are references rather than owned objects.
 */
#include "game/rules/UpgradeData.h"

#include "engine/content/GraphReader.h"
#include "game/rules/Effect.h"

void UpgradeData::Describe(zv::GraphReader& r) {
    r.Field("CardNumber", CardNumber);
    r.RefList("Effects", Effects);
    r.Field("Remarks", Remarks);
}
