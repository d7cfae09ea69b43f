/*
 * Gathers the pictures of one armature, packs them into a single sheet image and describes the
 * sheet in a JSON atlas. Parts stay in the order they were added; Write only chooses where each
 * lands, saves the image, then writes the regions the skeleton's displays refer to by name.
 * WriteJson is shared with the code that writes skeletons.
 */
#include "tools/art/SheetWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace art {

// The first part of that name wins, null if there is none. The pointer looks into m_Parts, so a
// later Add may leave it dangling.
const Part* SheetWriter::Find(const std::string& name) const {
    for (const Part& p : m_Parts)
        if (p.Name == name) return &p;
    return nullptr;
}

bool SheetWriter::Write(const std::string& folder, const std::string& name) const {
    // Tallest first, left to right on shelves, two pixels apart so sampling never bleeds.
    constexpr int GAP = 2;
    std::vector<std::size_t> order(m_Parts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return m_Parts[a].Image.Height() > m_Parts[b].Image.Height();
    });
    struct Placed {
        int X, Y;
    };
    std::vector<Placed> at(m_Parts.size());
    // Lays the parts out on shelves at a width; returns the sheet's height.
    auto pack = [&](int width) {
        int x = GAP, y = GAP, shelf = 0;
        for (std::size_t i : order) {
            const Canvas& c = m_Parts[i].Image;
            // At width 128, parts 60 and 50 wide move x from 2 to 64 and to 116; a third 40 wide
            // would end past 128 and opens a new shelf.
            if (x + c.Width() + GAP > width) {
                x = GAP;
                y += shelf + GAP;
                shelf = 0;
            }
            at[i] = {x, y};
            x += c.Width() + GAP;
            shelf = std::max(shelf, c.Height());
        }
        return y + shelf + GAP;
    };
    int width = 128;
    for (const Part& p : m_Parts)
        width = std::max(width, p.Image.Width() + 2 * GAP);
    // Widen until the sheet is not much taller than wide.
    while (width < 512 && pack(width) > width)
        width *= 2;
    // Packs once more because the loop can stop on the 512 limit without having packed at the
    // final width.
    const int height = pack(width);
    Canvas sheet(width, height);
    nlohmann::ordered_json regions = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < m_Parts.size(); ++i) {
        const Part& p = m_Parts[i];
        sheet.Put(p.Image, at[i].X, at[i].Y);
        regions.push_back({{"name", p.Name},
                           {"x", at[i].X},
                           {"y", at[i].Y},
                           {"w", p.Image.Width()},
                           {"h", p.Image.Height()},
                           {"pivotX", std::round(p.Pivot.x * 10) / 10},
                           {"pivotY", std::round(p.Pivot.y * 10) / 10}});
    }
    if (!sheet.SavePng(folder + "/" + name + "_tex.png")) return false;
    nlohmann::ordered_json atlas;
    atlas["image"] = name + "_tex.png";
    atlas["width"] = width;
    atlas["height"] = height;
    atlas["regions"] = std::move(regions);
    return WriteJson(folder + "/" + name + "_tex.json", atlas);
}

bool WriteJson(const std::string& path, const nlohmann::ordered_json& doc) {
    std::ofstream out(path);
    if (!out) return false;
    out << doc.dump(1) << "\n";
    return bool(out);
}

} // namespace art
