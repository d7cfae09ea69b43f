#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace zv {

class Component;

// Calls of a component's registered methods by name after a delay in scaled time
// (they stand still at time scale 0). Run in the routine pass, earliest first; calls
// of a destroyed component are dropped.
class DelayedCalls {
public:
    // Schedules method after `seconds` of scaled time. An unregistered method logs
    // one line and schedules nothing.
    static bool Schedule(Component* target, std::string_view method, float seconds);
    // Drops every pending call of method on target.
    static void Cancel(const Component* target, std::string_view method);
    static void CancelAll(const Component* target);
    static bool IsPending(const Component* target, std::string_view method);
    static std::size_t Count() { return s_Calls.size(); }

    // Routine pass: runs the calls that are due.
    static void Run();
    static void Clear() { s_Calls.clear(); }

private:
    struct Call {
        Ref<Component> Target;
        const Component* Key;
        std::string Method;
        double Due;
        std::uint64_t Order;
    };
    static std::vector<Call> s_Calls;
    static std::vector<Call> s_Ready;
    static std::uint64_t s_Order;
};

// `Invoke` by name: the target's method registered under `method` runs after
// `seconds` of scaled time.
inline bool InvokeLater(Component* target, std::string_view method, float seconds) {
    return DelayedCalls::Schedule(target, method, seconds);
}
inline void CancelInvoke(const Component* target, std::string_view method) {
    DelayedCalls::Cancel(target, method);
}
inline bool IsInvoking(const Component* target, std::string_view method) {
    return DelayedCalls::IsPending(target, method);
}

} // namespace zv
