/*
 * Saves finished canvases as PNG files and records each one in the caller's list only after its
 * file is written, so a failed run keeps the earlier entries.
 */
#include "tools/art/Drawings.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace art {

bool Save(const Canvas& c, const std::string& content, const std::string& path, const std::string& what,
          std::vector<Written>& written) {
    const fs::path file = fs::path(content) / path;
    fs::create_directories(file.parent_path());
    if (!c.SavePng(file.string())) return false;
    written.push_back({path, what});
    return true;
}

bool WriteDrawings(const std::string& content, const std::string& folder, std::span<const Drawing> drawings,
                   std::vector<Written>& written) {
    for (const Drawing& d : drawings) {
        Canvas c(d.W, d.H);
        d.Draw(c);
        // Folder and path are joined as plain text, so the folder must bring its own trailing
        // slash.
        if (!Save(c, content, folder + d.Path + ".png", d.What, written)) return false;
    }
    return true;
}

} // namespace art
