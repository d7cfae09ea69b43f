#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/art/Canvas.h"
#include "tools/art/Units.h"

namespace art {

// One picture of a list: W x H pixels, drawn by Draw onto a clear canvas.
struct Drawing {
    std::string Path; // under the list's folder, without ".png"
    std::string What;
    int W, H;
    std::function<void(Canvas&)> Draw;
};

// Writes a canvas to <content>/<path>, making the folders on the way, and appends it to
// `written` as `what`; false when the file could not be written.
bool Save(const Canvas& c, const std::string& content, const std::string& path, const std::string& what,
          std::vector<Written>& written);

// Draws every picture of the list and saves it as <content>/<folder><Path>.png; stops at the
// first that could not be written and returns false.
bool WriteDrawings(const std::string& content, const std::string& folder, std::span<const Drawing> drawings,
                   std::vector<Written>& written);

} // namespace art
