#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/art/Canvas.h"

namespace art {

// One picture of an armature sheet; Pivot in its own pixels (y down) is where it hangs on its bone.
struct Part {
    std::string Name;
    Canvas Image;
    Vec2 Pivot;
};

// Packs parts into one sheet image on shelves and writes <name>_tex.png and <name>_tex.json
// (the atlas) into the folder.
class SheetWriter {
public:
    void Add(Part part) { m_Parts.push_back(std::move(part)); }
    const Part* Find(const std::string& name) const;
    const std::vector<Part>& Parts() const { return m_Parts; }
    bool Write(const std::string& folder, const std::string& name) const;

private:
    std::vector<Part> m_Parts;
};

bool WriteJson(const std::string& path, const nlohmann::ordered_json& doc);

} // namespace art
