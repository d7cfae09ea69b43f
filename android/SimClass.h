#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "android/CallLog.h"
#include "engine/android/JavaClass.h"

namespace zv::sim {

// A simulated Java class: named static methods, each call recorded in the call log.
// A test can make a method throw or force its answer.
class SimClass : public JavaClass {
public:
    using Method = std::function<JValue(const JArgs&)>;

    SimClass(std::string name, CallLog& log) : m_Name(std::move(name)), m_Log(log) {}

    const std::string& Name() const override { return m_Name; }
    JValue CallStatic(std::string_view method, const JArgs& args = {}) override;

    void Define(std::string method, Method fn) { m_Methods[std::move(method)] = std::move(fn); }

    // The method raises a JavaException with the text (until cleared).
    void ThrowOn(std::string method, std::string text);
    // The method answers the value without doing its own work (until cleared).
    void Return(std::string method, JValue value);
    void ClearOverrides(std::string_view method);

private:
    std::string m_Name;
    CallLog& m_Log;
    std::map<std::string, Method, std::less<>> m_Methods;
    std::map<std::string, std::string, std::less<>> m_Throws;
    std::map<std::string, JValue, std::less<>> m_Returns;
};

} // namespace zv::sim
