#pragma once
#include <string>
#include <vector>

#include "tools/art/Units.h"

namespace art {

// Draws the pictures of the level pass, the diamond lottery and the end-of-run page: the pass
// cells and their lock, the two pass currencies, the stat-boost reward, the lottery's
// multiplier scale and cursor, into <content>/sprites/ui/pass and ui/lottery. Appends what it
// wrote.
bool WriteRewards(const std::string& content, std::vector<Written>& written);

} // namespace art
