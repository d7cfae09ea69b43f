#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// Draws the interface art every screen shares into <content>/sprites/ui/: panels, buttons
// with their normal, hover, pressed and disabled looks, two-state tabs, scroll bars, card
// slots and the no-network picture. One style for the whole game: the palette below, a
// 3-pixel ink outline, corners of 14 pixels (buttons, tabs, slots) or 22 (panels), icons
// on a 64-pixel grid, a light band on top and a darker lip below. Drawn at 1 pixel per
// canvas unit of the 640 x 1136 screen. Appends what it wrote.
bool WriteInterface(const std::string& content, std::vector<Written>& written);

} // namespace art
