#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// The art of the card widgets and the in-run panels: the tier frames of the card slots and
// of the detail panel, the stat icons (also the level-up cards' icons), an icon per item
// card (read from the game database), the pause button, the panels' backgrounds, and the
// characters' interface armature (the player armature under the name the widgets ask for).
// Runs after WriteUnits, whose player armature it copies.
bool WritePanels(const std::string& content, std::vector<Written>& written);

} // namespace art
