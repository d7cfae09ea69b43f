/*
 * Turns JSON text into an nlohmann tree, then copies members of one object into typed fields that
 * already hold their defaults. ParseJson turns a parser exception into a false result.
 * JsonFieldReader looks a key up through Find, checks its type and writes the field only once the
 * value is accepted; a mismatch goes to WrongType, which logs and counts it. The reader borrows
 * the object it is given, so the tree must outlive the reader and any pointer it hands out.
 */
#include "engine/content/Json.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace zv {

bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string* error) {
    try {
        out = nlohmann::ordered_json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::ordered_json::exception& e) {
        out = nullptr;
        if (error) *error = e.what();
        return false;
    }
}

namespace {

// Takes 3 and 3.0 as 3; refuses 3.5, 2147483648, strings and bools. `out` is written only on
// success.
bool ToInt32(const nlohmann::ordered_json& v, std::int32_t& out) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // nlohmann answers true to is_number_integer() for unsigned values too, so they are taken
    // first. Read as signed 64-bit, 18446744073709551615 would become -1 and pass the range check
    // below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The range is tested before the cast because converting an out-of-range double to an
        // integer is undefined. Both limits are exact as doubles: 2147483647.0 passes,
        // 2147483648.0 does not.
        if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d > hi) return false;
        out = static_cast<std::int32_t>(d);
        return true;
    }
    return false;
}

} // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::ordered_json& object, std::string_view recordName)
    : m_RecordName(recordName) {
    // When m_Object stays null, Find reports every key as absent, so a non-object costs this one
    // log line rather than one per field.
    if (object.is_object())
        m_Object = &object;
    else
        Log::ErrorF("JSON record {}: expected an object, got {}; every field keeps its default", m_RecordName,
                    object.type_name());
}

const nlohmann::ordered_json* JsonFieldReader::Find(const char* name) const {
    if (!m_Object) return nullptr;
    const auto it = m_Object->find(name);
    return it == m_Object->end() ? nullptr : &*it;
}

bool JsonFieldReader::Has(const char* name) const {
    return Find(name) != nullptr;
}

// Const with a mutable counter because the const Object() and Array() report here too. It counts
// failed reads: a list with three bad entries adds one, the same bad key read twice adds two.
void JsonFieldReader::WrongType(const char* name, const char* expected) const {
    ++m_WrongTypes;
    Log::ErrorF("JSON record {}: key \"{}\" is not {}; keeping the default", m_RecordName, name, expected);
}

void JsonFieldReader::Field(const char* name, bool& value) {
    const auto* v = Find(name);
    // Only a missing key is silent. An explicit null is found, is not a bool and goes to
    // WrongType, whereas Object() and Array() treat null as absent.
    if (!v) return;
    if (v->is_boolean())
        value = v->get<bool>();
    else
        WrongType(name, "a bool");
}

void JsonFieldReader::Field(const char* name, std::int32_t& value) {
    const auto* v = Find(name);
    if (!v) return;
    std::int32_t i = 0;
    if (ToInt32(*v, i))
        value = i;
    else
        WrongType(name, "a 32-bit integer");
}

void JsonFieldReader::Field(const char* name, float& value) {
    const auto* v = Find(name);
    if (!v) return;
    // Integers pass as well, so 3 gives 3.0f; a value with more digits than a float holds is
    // rounded.
    if (v->is_number())
        value = v->get<float>();
    else
        WrongType(name, "a number");
}

void JsonFieldReader::Field(const char* name, std::string& value) {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_string())
        value = v->get<std::string>();
    else
        WrongType(name, "a string");
}

void JsonFieldReader::Field(const char* name, std::vector<std::string>& value) {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_array()) {
        // Entries gather in a local list, so a bad one halfway leaves `value` untouched. An empty
        // array is valid and replaces the default with an empty list.
        std::vector<std::string> out;
        out.reserve(v->size());
        for (const auto& e : *v) {
            if (!e.is_string()) {
                WrongType(name, "a list of strings");
                return;
            }
            out.push_back(e.get<std::string>());
        }
        value = std::move(out);
        return;
    }
    WrongType(name, "a list of strings");
}

void JsonFieldReader::Field(const char* name, std::vector<std::int32_t>& value) {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_array()) {
        std::vector<std::int32_t> out;
        out.reserve(v->size());
        for (const auto& e : *v) {
            std::int32_t i = 0;
            // Each entry follows the single-integer rule: [1, 2.0] gives {1, 2}, while [1, 2.5] is
            // refused as a whole.
            if (!ToInt32(e, i)) {
                WrongType(name, "a list of 32-bit integers");
                return;
            }
            out.push_back(i);
        }
        value = std::move(out);
        return;
    }
    WrongType(name, "a list of 32-bit integers");
}

void JsonFieldReader::Field(const char* name, std::vector<float>& value) {
    const auto* v = Find(name);
    if (!v) return;
    if (v->is_array()) {
        std::vector<float> out;
        out.reserve(v->size());
        for (const auto& e : *v) {
            if (!e.is_number()) {
                WrongType(name, "a list of numbers");
                return;
            }
            out.push_back(e.get<float>());
        }
        value = std::move(out);
        return;
    }
    WrongType(name, "a list of numbers");
}

const nlohmann::ordered_json* JsonFieldReader::Object(const char* name) const {
    const auto* v = Find(name);
    if (!v || v->is_null()) return nullptr;
    if (v->is_object()) return v;
    WrongType(name, "an object");
    return nullptr;
}

const nlohmann::ordered_json* JsonFieldReader::Array(const char* name) const {
    const auto* v = Find(name);
    if (!v || v->is_null()) return nullptr;
    if (v->is_array()) return v;
    WrongType(name, "a list");
    return nullptr;
}

} // namespace zv
