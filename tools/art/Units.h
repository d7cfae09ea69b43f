#pragma once
#include <string>
#include <vector>

namespace art {

// What one written unit is, for the content list.
struct Written {
    std::string Path;
    std::string What;
};

// Draws every armature unit (players, monsters, bosses, rest-phase characters, the tip
// mark) into <content>/SkeletonData/<name>/ and a standing preview of each into
// <content>/sprites/<kind>/. Appends what it wrote; false when a file could not be written.
bool WriteUnits(const std::string& content, std::vector<Written>& written);

} // namespace art
