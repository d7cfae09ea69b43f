/*
 * Lists a scaling stat's two fields by name for a GraphReader.
 */
#include "game/rules/run/ScalingStat.h"

#include "engine/content/GraphReader.h"

void ScalingStat::Describe(zv::GraphReader& r) {
    r.Field("StatName", StatName);
    r.Field("StatScale", StatScale);
}
