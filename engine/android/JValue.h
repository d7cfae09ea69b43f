#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/android/Activity.h"

namespace zv {

// One argument or result of a static Java call: nothing, a boolean, a 32- or 64-bit
// integer, a double, a string, a string array or the activity.
class JValue {
public:
    using StringList = std::vector<std::string>;
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                 StringList, ActivityRef>;

    JValue() = default;
    JValue(bool v) : m_V(v) {}
    JValue(std::int32_t v) : m_V(v) {}
    JValue(std::int64_t v) : m_V(v) {}
    JValue(double v) : m_V(v) {}
    JValue(const char* v) : m_V(std::string(v)) {}
    JValue(std::string_view v) : m_V(std::string(v)) {}
    JValue(std::string v) : m_V(std::move(v)) {}
    JValue(StringList v) : m_V(std::move(v)) {}
    JValue(ActivityRef v) : m_V(std::move(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(m_V); }
    template <class T> bool Is() const { return std::holds_alternative<T>(m_V); }
    // The value when it holds a T, else the fallback.
    bool AsBool(bool fallback = false) const { return Get<bool>(fallback); }
    std::int32_t AsInt(std::int32_t fallback = 0) const { return Get<std::int32_t>(fallback); }
    std::int64_t AsLong(std::int64_t fallback = 0) const { return Get<std::int64_t>(fallback); }
    double AsDouble(double fallback = 0) const { return Get<double>(fallback); }
    std::string AsString(std::string fallback = {}) const { return Get<std::string>(std::move(fallback)); }
    StringList AsStringList() const { return Get<StringList>({}); }
    ActivityRef AsActivity() const { return Get<ActivityRef>({}); }

    const Storage& Raw() const { return m_V; }
    // A short readable form for call logs: 2, true, "text", ["a","b"], <activity>, none.
    std::string ToString() const;

    friend bool operator==(const JValue& a, const JValue& b) { return a.m_V == b.m_V; }

private:
    template <class T> T Get(T fallback) const {
        const T* p = std::get_if<T>(&m_V);
        return p ? *p : std::move(fallback);
    }
    Storage m_V;
};

using JArgs = std::vector<JValue>;

} // namespace zv
