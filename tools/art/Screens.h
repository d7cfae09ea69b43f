#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// Draws the interface pictures of the screens (panels, buttons, toast box, tab bar) into
// <content>/sprites/ui/. Appends what it wrote.
bool WriteScreens(const std::string& content, std::vector<Written>& written);

} // namespace art
