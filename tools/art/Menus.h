#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// Draws the pictures of the menu scene (arrows, icons, the ready room's slot and mark, the
// diamond, one map picture per difficulty) into <content>/sprites/ui/menus and
// sprites/ui/maps, and gives the characters' armature the animations the menus play that
// the player armature lacks ("Wait", "Win_Hand"). Runs after WritePanels, which makes that
// armature. Appends what it wrote.
bool WriteMenus(const std::string& content, std::vector<Written>& written);

} // namespace art
