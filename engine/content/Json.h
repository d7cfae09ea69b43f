#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

// Parses JSON text into a tree that keeps object members in document order. On failure `out`
// is left null, `error` (when given) gets the parser's message, and nothing is thrown.
bool ParseJson(std::string_view text, nlohmann::ordered_json& out, std::string* error = nullptr);

// Fills a record's fields from the top-level members of a JSON object, by name:
//   JsonFieldReader r(json, "ClientStaticConfig");
//   r.Field("RebirthCount", config.RebirthCount);
// A key the record does not read is ignored, an absent key keeps the field's value (the
// record's default), and a value of the wrong type keeps it too and logs one line naming the
// record and the key. A list is taken only when every entry has the right type.
class JsonFieldReader {
public:
    JsonFieldReader(const nlohmann::ordered_json& object, std::string_view recordName);

    bool IsObject() const { return m_Object != nullptr; }
    bool Has(const char* name) const;

    void Field(const char* name, bool& value);
    void Field(const char* name, std::int32_t& value); // integers in range, or a float with no fraction
    void Field(const char* name, float& value);        // any number
    void Field(const char* name, std::string& value);
    void Field(const char* name, std::vector<std::string>& value);
    void Field(const char* name, std::vector<std::int32_t>& value);
    void Field(const char* name, std::vector<float>& value);

    // A nested object or array, for records inside records; nullptr when the key is absent or
    // null, and (with a log line) when it holds something else.
    const nlohmann::ordered_json* Object(const char* name) const;
    const nlohmann::ordered_json* Array(const char* name) const;

    // Keys whose value had the wrong type so far.
    int WrongTypes() const { return m_WrongTypes; }
    const std::string& RecordName() const { return m_RecordName; }

private:
    const nlohmann::ordered_json* Find(const char* name) const;
    void WrongType(const char* name, const char* expected) const;

    const nlohmann::ordered_json* m_Object = nullptr;
    std::string m_RecordName;
    mutable int m_WrongTypes = 0;
};

} // namespace zv
