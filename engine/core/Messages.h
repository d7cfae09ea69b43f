#pragma once
#include <string_view>

namespace zv {

// Messages by object name: every component of the named object that registered the
// method (Component::RegisterMethod) gets it, with one string argument.
class Messages {
public:
    // A missing object or a method no component has logs one line; false then.
    static bool Send(std::string_view objectName, std::string_view method, std::string_view arg = {});
};

inline bool SendMessage(std::string_view objectName, std::string_view method, std::string_view arg = {}) {
    return Messages::Send(objectName, method, arg);
}

} // namespace zv
