/*
 * Serves nicknames from two lists parsed out of one JSON content file. Calls go through Get, which
 * loads the lists when the content root becomes known or changes, and the pickers then index into
 * the cached first list. The returned references point into that static cache, so a reload
 * replaces what they refer to.
 */
#include "game/frame/RandomNames.h"

#include <filesystem>
#include <optional>

#include "engine/content/Content.h"
#include "engine/content/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {
struct Lists {
    std::vector<std::string> Names;
    std::vector<std::string> NamesEn;
};

Lists Load() {
    Lists lists;
    auto text = zv::Content::LoadText(RandomNames::CONTENT_PATH);
    if (!text) {
        zv::Log::ErrorF("RandomNames资源Load失败!!!，请检查路径：{}", RandomNames::CONTENT_PATH);
        return lists;
    }
    nlohmann::ordered_json doc;
    std::string error;
    if (!zv::ParseJson(*text, doc, &error) || !doc.is_object()) {
        zv::Log::ErrorF("RandomNames: {} is not a JSON object {}", RandomNames::CONTENT_PATH, error);
        return lists;
    }
    // Reached only with a JSON object; the failures above return both lists empty.
    zv::JsonFieldReader reader(doc, "RandomNames");
    reader.Field("RandomNameArray", lists.Names);
    reader.Field("RandomNameArray_En", lists.NamesEn);
    return lists;
}

// Loaded on the first ask after the content folder is known, and again if it moves: a name
// asked for before the folder was set must not leave the lists empty for good.
const Lists& Get() {
    static Lists lists;
    static std::optional<std::filesystem::path> loadedFrom;
    const std::filesystem::path& root = zv::Content::Root();
    if (root.empty()) return lists;
    if (!loadedFrom || *loadedFrom != root) {
        lists = Load();
        // Recorded whatever Load returned, so a failed load is not retried until the root changes.
        loadedFrom = root;
    }
    return lists;
}

// Gives the reference-returning pickers a lasting string to refer to when the list is empty.
const std::string& None() {
    static const std::string none;
    return none;
}
} // namespace

const std::vector<std::string>& RandomNames::RandomNameArray() {
    return Get().Names;
}
const std::vector<std::string>& RandomNames::RandomNameArray_En() {
    return Get().NamesEn;
}

const std::string& RandomNames::GetRandomName() {
    const auto& names = RandomNameArray();
    if (names.empty()) return None();
    return names[static_cast<std::size_t>(zv::Random::Global().Range(0, static_cast<int>(names.size())))];
}

const std::string& RandomNames::GetRandomName(int index) {
    const auto& names = RandomNameArray();
    if (names.empty()) return None();
    const int n = static_cast<int>(names.size());
    // The added n brings a negative remainder back into range: with 5 names, index -1 gives -1,
    // then 4, the last entry, and index 7 gives 2.
    return names[static_cast<std::size_t>(((index % n) + n) % n)];
}
