#pragma once
#include <string>
#include <string_view>

#include "engine/android/JValue.h"

namespace zv {

// A Java class of the Android side, reached through its static methods only.
class JavaClass {
public:
    virtual ~JavaClass() = default;
    // The fully qualified name it was found under.
    virtual const std::string& Name() const = 0;
    // Calls the static method with the arguments in order. Throws JavaException for an
    // error on the Java side (an unknown method included).
    virtual JValue CallStatic(std::string_view method, const JArgs& args = {}) = 0;
};

} // namespace zv
