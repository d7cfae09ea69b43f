/*
 * Holds one table of layer names for the whole process, where a name's position is its draw order.
 * Lookups go through Find; IndexOf adds the fallback layer and remembers which unknown names it
 * has logged.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>

#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"

namespace zv {

namespace {
// The empty list puts the default names back.
const EngineReset s_EngineReset{ResetRank::Services, [] { SortingLayers::SetNames({}); }};
} // namespace

namespace {
std::vector<std::string> DefaultNames() {
    return {"Background", "Default", "Player", "Effect", "UI"};
}
std::vector<std::string>& Table() {
    static std::vector<std::string> names = DefaultNames();
    return names;
}
std::vector<std::string>& Reported() {
    static std::vector<std::string> reported;
    return reported;
}
} // namespace

const std::vector<std::string>& SortingLayers::Names() {
    return Table();
}

void SortingLayers::SetNames(std::vector<std::string> names) {
    Table() = names.empty() ? DefaultNames() : std::move(names);
    // A name unknown to the old table may be logged again under the new one.
    Reported().clear();
}

int SortingLayers::Find(std::string_view name) {
    const auto& names = Table();
    // With duplicate names the first one wins.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

int SortingLayers::DefaultIndex() {
    // Uses Find because IndexOf itself falls back to this method.
    const int i = Find("Default");
    return i >= 0 ? i : 0;
}

int SortingLayers::IndexOf(std::string_view name) {
    const int i = Find(name);
    if (i >= 0) return i;
    auto& reported = Reported();
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.emplace_back(name);
        Log::WarningF("Unknown sorting layer \"{}\", drawn on the default layer", name);
    }
    return DefaultIndex();
}

const std::string& SortingLayers::Name(int index) {
    // Static because the caller gets a reference.
    static const std::string none;
    const auto& names = Table();
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                : none;
}

} // namespace zv
