#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Prefabs.h"

namespace zv {
class GameObject;
}

// What the arena's JSON object templates share: a template is registered under its content
// path with its settings and the builder that makes an object of them.
class TemplateLoader {
public:
    using Json = nlohmann::ordered_json;
    using Builder = void (*)(zv::GameObject& root, const Json& settings, std::string_view where);

    static zv::PrefabId Register(std::string path, Json settings, Builder build);
    // The document at the content path registered under that path; none, with a log line
    // naming the kind ("weapon template ..."), when it is missing or not an object.
    static zv::PrefabId RegisterFromContent(std::string_view path, std::string_view kind, Builder build);
    // The registered template at path, else the content's document registered now.
    static zv::PrefabId Ensure(std::string_view path, std::string_view kind, Builder build);
    // The object member at key, else an empty object.
    static const Json& Member(const Json& j, const char* key);
};
