/*
 * Turns a JValue into log text by visiting its variant with one overload per alternative, so a new
 * type in Storage calls for its own overload here.
 */
#include "engine/android/JValue.h"

#include <fmt/format.h>

namespace zv {

std::string JValue::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int32_t v) const { return fmt::format("{}", v); }
        // The suffix tells a 64-bit 5, shown as 5L, from a 32-bit 5.
        std::string operator()(std::int64_t v) const { return fmt::format("{}L", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return fmt::format("\"{}\"", v); }
        std::string operator()(const StringList& v) const {
            std::string out = "[";
            // The comma goes before each element but the first, so an empty list gives [].
            for (std::size_t i = 0; i < v.size(); ++i)
                out += fmt::format("{}\"{}\"", i ? "," : "", v[i]);
            return out + "]";
        }
        std::string operator()(const ActivityRef& v) const { return v ? "<activity>" : "<null activity>"; }
    };
    return std::visit(Visitor{}, m_V);
}

} // namespace zv
