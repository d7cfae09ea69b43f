/*
 * Turns the JSON text of an atlas into an AtlasData with its sheet path, size and regions.
 * FromText parses the text and hands the document to FromJson, which checks and fills the object.
 * One unusable region rejects the whole atlas, while a plain value of the wrong type is only
 * warned about and replaced by its default.
 */
#include "engine/anim/AtlasData.h"

#include <nlohmann/json.hpp>

#include "engine/anim/JsonRead.h"
#include "engine/core/Log.h"

namespace zv {

// A linear search whose result is a position in Regions, so it holds only as long as that list is
// not reordered.
int AtlasData::FindRegion(std::string_view name) const {
    for (std::size_t i = 0; i < Regions.size(); ++i)
        if (Regions[i].Name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AtlasData> AtlasData::FromJson(const nlohmann::ordered_json& doc, std::string_view source,
                                               float scale, std::string_view folder) {
    if (!doc.is_object()) {
        Log::ErrorF("{}: atlas data must be a JSON object", source);
        return nullptr;
    }
    auto atlas = std::make_shared<AtlasData>();
    std::string image = jsonread::String(doc, "image", "", source);
    if (image.empty()) {
        Log::ErrorF("{}: the atlas names no sheet image", source);
        return nullptr;
    }
    // Folder "a/b" and image "sheet.png" give "a/b/sheet.png". Without a folder the image name is
    // used as it stands, with no leading slash.
    atlas->ImagePath = folder.empty() ? image : std::string(folder) + "/" + image;
    atlas->Width = jsonread::Int(doc, "width", 0, source);
    atlas->Height = jsonread::Int(doc, "height", 0, source);
    // Only stored here; the pixel rectangles and pivots below stay in sheet pixels.
    atlas->Scale = scale;
    // A missing list is accepted and leaves the atlas without regions.
    if (const nlohmann::ordered_json* regions = jsonread::Array(doc, "regions", source)) {
        for (const auto& jr : *regions) {
            AtlasRegion r;
            r.Name = jsonread::String(jr, "name", "", source);
            r.Pixels = {jsonread::Float(jr, "x", 0, source), jsonread::Float(jr, "y", 0, source),
                        jsonread::Float(jr, "w", 0, source), jsonread::Float(jr, "h", 0, source)};
            // The region is not in the list yet, so the lookup compares it with earlier regions
            // only. An entry that is not a JSON object ends here too, since its name reads as
            // empty. A size of 0 is allowed.
            if (r.Name.empty() || atlas->FindRegion(r.Name) >= 0 || r.Pixels.w < 0 || r.Pixels.h < 0) {
                Log::ErrorF("{}: an atlas region has no name, a name used twice or a negative size", source);
                return nullptr;
            }
            // Needs Pixels to be filled first: a region of 64 by 80 without a pivot gets (32, 40).
            r.Pivot = {jsonread::Float(jr, "pivotX", r.Pixels.w * 0.5f, source),
                       jsonread::Float(jr, "pivotY", r.Pixels.h * 0.5f, source)};
            atlas->Regions.push_back(std::move(r));
        }
    }
    return atlas;
}

std::shared_ptr<AtlasData> AtlasData::FromText(std::string_view text, std::string_view source, float scale,
                                               std::string_view folder) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which must be
    // tested before the document is used.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::ErrorF("{}: atlas data is not valid JSON", source);
        return nullptr;
    }
    return FromJson(doc, source, scale, folder);
}

} // namespace zv
