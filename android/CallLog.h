#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/JValue.h"

namespace zv::sim {

// One call into the simulated Java side: the class (or SDK), the method, its
// arguments, and what it answered or the exception it raised.
struct CallRecord {
    std::string Class;
    std::string Method;
    JArgs Args;
    JValue Result;
    std::optional<std::string> Exception;
};

// Every call in the order made. In memory only: the arguments hold keys and ids that
// must not reach a log or a file.
class CallLog {
public:
    void Add(CallRecord record) { m_Records.push_back(std::move(record)); }
    const std::vector<CallRecord>& Records() const { return m_Records; }
    // Calls of the method (of any class when cls is empty).
    std::size_t Count(std::string_view method, std::string_view cls = {}) const;
    // The last call of the method, or null.
    const CallRecord* Last(std::string_view method) const;
    CallRecord& At(std::size_t index) { return m_Records[index]; }
    void Clear() { m_Records.clear(); }

private:
    std::vector<CallRecord> m_Records;
};

} // namespace zv::sim
