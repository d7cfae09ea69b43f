/*
 * Registers JSON templates as prefabs, tying each to a builder that gets the settings and the path
 * for its log lines.
 */
#include "game/arena/TemplateLoader.h"

#include <optional>

#include "engine/content/Content.h"
#include "engine/core/Log.h"

zv::PrefabId TemplateLoader::Register(std::string path, Json settings, Builder build) {
    // Copied before path is moved from; the stored lambda keeps its own copy.
    const std::string where = path;
    return zv::Prefabs::Register(
        std::move(path), [where, build](zv::GameObject& root, const Json& s) { build(root, s, where); },
        std::move(settings));
}

zv::PrefabId TemplateLoader::RegisterFromContent(std::string_view path, std::string_view kind,
                                                 Builder build) {
    std::optional<Json> doc = zv::Content::LoadJson(path);
    if (!doc || !doc->is_object()) {
        zv::Log::ErrorF("{} template {}: missing or not an object", kind, path);
        return {};
    }
    return Register(std::string(path), std::move(*doc), build);
}

zv::PrefabId TemplateLoader::Ensure(std::string_view path, std::string_view kind, Builder build) {
    // A path already registered returns its id without loading the file again, and kind and build
    // are then ignored.
    if (const zv::PrefabId id = zv::Prefabs::Find(path)) return id;
    return RegisterFromContent(path, kind, build);
}

const TemplateLoader::Json& TemplateLoader::Member(const Json& j, const char* key) {
    // Static, so the reference returned for an absent or non-object member stays valid after the
    // call.
    static const Json NONE = Json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : NONE;
}
