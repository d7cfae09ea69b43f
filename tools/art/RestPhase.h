#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// The rest phase's art and the arena maps: the keepers' tip mark ("GanTanHao"), the portal
// armature, its Go button, the tier glows under the keepers' icons, and for every map in
// <content>/Maps its floor, border, Live circle and the circle's bound markers, written
// into the map document beside the spawn zone it keeps. Runs after the units (it copies the
// tip mark). False when a file could not be written or a map has no spawn zone.
bool WriteRestPhase(const std::string& content, std::vector<Written>& written);

} // namespace art
