#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// The art of the in-run face: the HUD's bar frames and its materials and bonus icons, the
// life bar over players and bosses, the movement stick's base and knob, and the kill icon
// beside a damage number that killed for gold (written where the game looks it up,
// Image/UI/Weapon/Weapon_10012.png).
bool WriteHud(const std::string& content, std::vector<Written>& written);

} // namespace art
