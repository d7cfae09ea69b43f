#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// Draws the loose sprites (weapons, projectiles, pickups, structures, markers, the floor
// tile, particle pictures) into <content>/sprites/<kind>/. Appends what it wrote.
bool WriteItems(const std::string& content, std::vector<Written>& written);

} // namespace art
