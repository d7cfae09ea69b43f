#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace zv {

// A named rectangle of the sheet image, in sheet pixels (y down). Pivot is in pixels from
// the rectangle's top-left corner; it defaults to the centre.
struct AtlasRegion {
    std::string Name;
    Rect Pixels;
    Vec2 Pivot;
};

// Atlas data: one sheet image and its named regions, in a JSON format of our own:
// {"image": "Monster_001_tex.png", "width": 256, "height": 256,
//  "regions": [{"name": "body_0", "x": 0, "y": 0, "w": 64, "h": 80, "pivotX": 32, "pivotY": 70}]}
// "image" is relative to the atlas file's folder. The load scale multiplies the size at
// which regions are drawn, not their place on the sheet.
class AtlasData {
public:
    std::string ImagePath; // content path of the sheet, folder of the atlas file included
    int Width = 0, Height = 0;
    float Scale = 1;
    std::vector<AtlasRegion> Regions;

    // Index of the region, -1 when none has that name.
    int FindRegion(std::string_view name) const;

    // nullptr with log lines when malformed. `folder` is prefixed to the image path ("" for none).
    static std::shared_ptr<AtlasData> FromJson(const nlohmann::ordered_json& doc, std::string_view source,
                                               float scale, std::string_view folder);
    static std::shared_ptr<AtlasData> FromText(std::string_view text, std::string_view source, float scale,
                                               std::string_view folder);
};

} // namespace zv
