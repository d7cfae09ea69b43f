#pragma once
#include <stdexcept>
#include <string>

namespace zv {

// An error raised on the Java side of a call; what() is the Java side's message.
// Callers catch it where the call is made: it never crosses a frame.
class JavaException : public std::runtime_error {
public:
    explicit JavaException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zv
