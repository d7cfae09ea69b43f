#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// The pictures of the rosters and the account forms that the shared interface set lacks (the
// text-field box, the selected-slot ring, the advert, diamond, arrow and clock marks) into
// <content>/sprites/ui/menus/. Appends what it wrote.
bool WriteMenuForms(const std::string& content, std::vector<Written>& written);

} // namespace art
