#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// The art of the rest-phase hub: the recommendation star and the lock badge of the offer
// slots, the strip behind the owned-weapon list, the banner of the blinking tip, the badge of
// the pending level-ups and the backing of the info panel's stats column.
bool WriteHub(const std::string& content, std::vector<Written>& written);

} // namespace art
