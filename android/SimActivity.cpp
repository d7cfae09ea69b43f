/*
 * Answers permission checks from a grant table and stores permission requests without granting
 * anything, while a forced throw for the called method comes first in both and stops the rest.
 */
#include "android/SimActivity.h"

#include "engine/android/JavaException.h"

namespace zv::sim {

void SimActivity::ThrowOn(const std::string& method, std::string text) {
    if (text.empty())
        m_Throws.erase(method);
    else
        m_Throws[method] = std::move(text);
}

void SimActivity::MaybeThrow(CallRecord& rec) {
    auto t = m_Throws.find(rec.Method);
    if (t == m_Throws.end()) return;
    rec.Exception = t->second;
    // Logged here, since the throw skips the caller's own Add.
    m_Log.Add(rec);
    throw JavaException(t->second);
}

int SimActivity::CheckSelfPermission(std::string_view permission) {
    CallRecord rec{CLASS_NAME, "checkSelfPermission", {JValue(permission)}, {}, std::nullopt};
    MaybeThrow(rec);
    auto g = m_Grants.find(permission);
    // Android's values: 0 granted, -1 denied. A permission stored as false answers -1 just like an
    // absent one.
    const int answer = g != m_Grants.end() && g->second ? 0 : -1;
    rec.Result = JValue(answer);
    m_Log.Add(std::move(rec));
    return answer;
}

void SimActivity::RequestPermissions(const std::vector<std::string>& permissions, int requestCode) {
    CallRecord rec{
        CLASS_NAME, "requestPermissions", {JValue(permissions), JValue(requestCode)}, {}, std::nullopt};
    MaybeThrow(rec);
    m_Requests.push_back(permissions);
    m_Log.Add(std::move(rec));
}

} // namespace zv::sim
