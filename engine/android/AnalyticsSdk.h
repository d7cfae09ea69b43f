#pragma once
#include <string_view>

namespace zv {

// The calls the game makes into the analytics SDK. Any of them may throw JavaException.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    virtual void Start(std::string_view appKey, std::string_view channel) = 0;
    virtual void SetLogEnabled(bool on) = 0;
    virtual void Event(std::string_view id) = 0;
    virtual void Event(std::string_view id, std::string_view label) = 0;
    virtual void SetUserLevel(int level) = 0;
    virtual void UseItem(std::string_view itemId, int count, double price) = 0;
    virtual void StartLevel(std::string_view name) = 0;
    virtual void FinishLevel(std::string_view name) = 0;
    virtual void FailLevel(std::string_view name) = 0;
};

} // namespace zv
