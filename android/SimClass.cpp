/*
 * Runs a static call by a fixed order of choice: a forced throw, then a forced answer, then the
 * defined method, and otherwise a NoSuchMethodError, with a log record for each outcome.
 */
#include "android/SimClass.h"

#include "engine/android/JavaException.h"

namespace zv::sim {

JValue SimClass::CallStatic(std::string_view method, const JArgs& args) {
    CallRecord rec{m_Name, std::string(method), args, {}, std::nullopt};
    auto fail = [&](std::string text) -> JValue {
        rec.Exception = text;
        m_Log.Add(std::move(rec));
        throw JavaException(text);
    };
    if (auto t = m_Throws.find(method); t != m_Throws.end()) return fail(t->second);
    if (auto r = m_Returns.find(method); r != m_Returns.end()) {
        rec.Result = r->second;
        m_Log.Add(std::move(rec));
        return r->second;
    }
    auto m = m_Methods.find(method);
    if (m == m_Methods.end()) return fail("java.lang.NoSuchMethodError: " + std::string(method));
    // Recorded before the method runs, so calls it causes come after it in the log.
    std::size_t index = m_Log.Records().size();
    // A copy goes into the log; the result is filled in later through the index, as calls made by
    // the method may have added records behind it.
    m_Log.Add(rec);
    try {
        JValue result = m->second(args);
        m_Log.At(index).Result = result;
        return result;
    } catch (const JavaException& e) {
        // Other exception types pass through and leave the record as it was added.
        m_Log.At(index).Exception = e.what();
        throw;
    }
}

void SimClass::ThrowOn(std::string method, std::string text) {
    m_Throws[std::move(method)] = std::move(text);
}
void SimClass::Return(std::string method, JValue value) {
    m_Returns[std::move(method)] = std::move(value);
}
void SimClass::ClearOverrides(std::string_view method) {
    if (auto t = m_Throws.find(method); t != m_Throws.end()) m_Throws.erase(t);
    if (auto r = m_Returns.find(method); r != m_Returns.end()) m_Returns.erase(r);
}

} // namespace zv::sim
