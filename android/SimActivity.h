#pragma once
#include <map>
#include <string>
#include <vector>

#include "android/CallLog.h"
#include "engine/android/Activity.h"

namespace zv::sim {

// The simulated activity: a grant table for permissions (a permission not in it is
// denied) and the requests made of it, all calls in the call log.
class SimActivity : public Activity {
public:
    explicit SimActivity(CallLog& log) : m_Log(log) {}

    int CheckSelfPermission(std::string_view permission) override;
    void RequestPermissions(const std::vector<std::string>& permissions, int requestCode) override;

    void Grant(std::string permission, bool granted = true) { m_Grants[std::move(permission)] = granted; }
    // The method ("checkSelfPermission" or "requestPermissions") throws with the text; empty text: no more.
    void ThrowOn(const std::string& method, std::string text);
    const std::vector<std::vector<std::string>>& Requests() const { return m_Requests; }

    static constexpr const char* CLASS_NAME = "android.app.Activity";

private:
    void MaybeThrow(CallRecord& rec);
    CallLog& m_Log;
    std::map<std::string, bool, std::less<>> m_Grants;
    std::map<std::string, std::string, std::less<>> m_Throws;
    std::vector<std::vector<std::string>> m_Requests;
};

} // namespace zv::sim
