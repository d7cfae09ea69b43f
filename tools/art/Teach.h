#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// The tutorial overlay's art in <content>/sprites/ui/teach/: the pointing finger and the
// glow ring under its tip, in the interface style. Appends what it wrote.
bool WriteTeach(const std::string& content, std::vector<Written>& written);

} // namespace art
