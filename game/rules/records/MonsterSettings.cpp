/*
 * Hands a monster entry to the content reader, with its unit stats nested under Settings.
 */
#include "game/rules/records/MonsterSettings.h"

#include "engine/content/GraphReader.h"

void MonsterSettings::Describe(zv::GraphReader& r) {
    r.Field("ID", ID);
    r.Field("Nubmer", Nubmer);
    r.Field("Name", Name);
    r.Field("Settings", Settings);
    r.Field("Remarks", Remarks);
}
