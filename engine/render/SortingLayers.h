#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The ordered sorting layers of the world: a lower index draws first. Renderers keep the
// index, so drawing compares ints; names are looked up only when a layer is set.
class SortingLayers {
public:
    // "Background", "Default", "Player", "Effect", "UI" unless replaced.
    static const std::vector<std::string>& Names();
    // Replaces the table (an empty list restores the default one). Indices held by
    // renderers keep their number, so set the table before making renderers.
    static void SetNames(std::vector<std::string> names);

    // Index of the layer; an unknown name gives the "Default" layer (index 0 when the
    // table has none) and one log line per name.
    static int IndexOf(std::string_view name);
    // Index of the layer, -1 when unknown (no log line).
    static int Find(std::string_view name);
    // Name of the index; "" when out of range.
    static const std::string& Name(int index);
    static int DefaultIndex();
};

} // namespace zv
