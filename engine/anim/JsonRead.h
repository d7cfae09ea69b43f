#pragma once
// Small readers for authored animation data: a missing key keeps the default, a value of the
// wrong type keeps it too and is reported, so a bad file is logged rather than thrown.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace zv::jsonread {

inline float Float(const nlohmann::ordered_json& obj, const char* key, float def, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number()) {
        Log::WarningF("{}: \"{}\" is not a number", where, key);
        return def;
    }
    return it->get<float>();
}

inline int Int(const nlohmann::ordered_json& obj, const char* key, int def, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number()) {
        Log::WarningF("{}: \"{}\" is not a number", where, key);
        return def;
    }
    return it->is_number_integer() ? it->get<int>() : static_cast<int>(it->get<double>());
}

inline bool Bool(const nlohmann::ordered_json& obj, const char* key, bool def, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_boolean()) {
        Log::WarningF("{}: \"{}\" is not true or false", where, key);
        return def;
    }
    return it->get<bool>();
}

inline std::string String(const nlohmann::ordered_json& obj, const char* key, std::string_view def,
                          std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::string(def);
    if (!it->is_string()) {
        Log::WarningF("{}: \"{}\" is not a text", where, key);
        return std::string(def);
    }
    return it->get<std::string>();
}

// The array under key, or nullptr (logged when present but not an array).
inline const nlohmann::ordered_json* Array(const nlohmann::ordered_json& obj, const char* key,
                                           std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
        Log::WarningF("{}: \"{}\" is not a list", where, key);
        return nullptr;
    }
    return &*it;
}

} // namespace zv::jsonread
