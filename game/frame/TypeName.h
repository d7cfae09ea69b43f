#pragma once
#include <string_view>

// The unqualified class name of T as written in the source ("GameData"), known at
// compile time. Content paths and object names are built from it.
template <class T> constexpr std::string_view TypeName() {
    // GCC and Clang spell the template argument out in the function's signature:
    // "... TypeName() [with T = GameData; ...]" or "... TypeName() [T = GameData]".
    constexpr std::string_view sig = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "T = ";
    constexpr auto begin = sig.find(key) + key.size();
    constexpr auto end = sig.find_first_of(";]", begin);
    constexpr std::string_view full = sig.substr(begin, end - begin);
    constexpr auto scope = full.rfind("::");
    return scope == std::string_view::npos ? full : full.substr(scope + 2);
}
