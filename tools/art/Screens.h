#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// Draws the pictures of the start-up screens that the shared interface set lacks (the toast
// box, the tab bar strip) into <content>/sprites/ui/startup/. Appends what it wrote.
bool WriteScreens(const std::string& content, std::vector<Written>& written);

} // namespace art
