/*
 * Binds one upgrade level, with its effects as references rather than owned objects.
 */
#include "game/rules/cards/UpgradeData.h"

#include "engine/content/GraphReader.h"
#include "game/rules/effects/Effect.h"

void UpgradeData::Describe(zv::GraphReader& r) {
    r.Field("CardNumber", CardNumber);
    r.RefList("Effects", Effects);
    r.Field("Remarks", Remarks);
}
