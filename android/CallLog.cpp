/*
 * Answers queries on the log by scanning it: Count matches the method and, unless cls is empty,
 * the class, while Last searches from the newest record back.
 */
#include "android/CallLog.h"

#include <algorithm>

namespace zv::sim {

std::size_t CallLog::Count(std::string_view method, std::string_view cls) const {
    return static_cast<std::size_t>(
        std::count_if(m_Records.begin(), m_Records.end(), [&](const CallRecord& r) {
            return r.Method == method && (cls.empty() || r.Class == cls);
        }));
}

// The pointer goes into the log's own vector, so a later Add or Clear can leave it dangling.
const CallRecord* CallLog::Last(std::string_view method) const {
    for (auto it = m_Records.rbegin(); it != m_Records.rend(); ++it)
        if (it->Method == method) return &*it;
    return nullptr;
}

} // namespace zv::sim
