/*
 * Holds named method calls until they are due on the Time clock, then runs them through
 * Component::CallMethod. Schedule adds to s_Calls; Run moves the due ones to s_Ready, sorts them
 * and calls them one by one. Cancelling matches on the raw Key address, which is compared and not
 * dereferenced, while the call itself goes through the Ref.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zv {

std::vector<DelayedCalls::Call> DelayedCalls::s_Calls;
std::vector<DelayedCalls::Call> DelayedCalls::s_Ready;
std::uint64_t DelayedCalls::s_Order = 0;

bool DelayedCalls::Schedule(Component* target, std::string_view method, float seconds) {
    if (!target || target->IsDestroyed()) return false;
    if (!target->HasMethod(method)) {
        Log::WarningF("InvokeLater: \"{}\" has no method \"{}\"", target->Owner().Name(), method);
        return false;
    }
    // A negative delay counts as 0, and Order records the scheduling sequence to settle equal due
    // times.
    s_Calls.push_back({Ref<Component>(target), target, std::string(method),
                       double(Time::TimeSinceStart()) + std::max(0.0f, seconds), ++s_Order});
    return true;
}

void DelayedCalls::Cancel(const Component* target, std::string_view method) {
    auto match = [&](const Call& c) { return c.Key == target && c.Method == method; };
    std::erase_if(s_Calls, match);
    // Also those due this frame that have not run yet.
    for (auto& c : s_Ready)
        if (match(c)) c.Target.Reset();
}

void DelayedCalls::CancelAll(const Component* target) {
    std::erase_if(s_Calls, [&](const Call& c) { return c.Key == target; });
    for (auto& c : s_Ready)
        if (c.Key == target) c.Target.Reset();
}

bool DelayedCalls::IsPending(const Component* target, std::string_view method) {
    return std::any_of(s_Calls.begin(), s_Calls.end(),
                       [&](const Call& c) { return c.Key == target && c.Method == method && c.Target; });
}

void DelayedCalls::Run() {
    if (s_Calls.empty()) return;
    // The clock is read as a float, so the double due times are rounded to float before being
    // compared with it.
    const float now = Time::TimeSinceStart();
    if (std::none_of(s_Calls.begin(), s_Calls.end(), [&](const Call& c) { return now >= float(c.Due); }))
        return;
    // Take the due calls out first: a call may schedule or cancel others.
    auto firstLater = std::stable_partition(s_Calls.begin(), s_Calls.end(),
                                            [&](const Call& c) { return now >= float(c.Due); });
    // A call scheduled by a handler lands in s_Calls, so even with delay 0 it waits for the next
    // Run.
    s_Ready.assign(std::make_move_iterator(s_Calls.begin()), std::make_move_iterator(firstLater));
    s_Calls.erase(s_Calls.begin(), firstLater);
    // Due 1.5 runs before due 2.0, whichever was scheduled first.
    std::stable_sort(s_Ready.begin(), s_Ready.end(), [](const Call& a, const Call& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Order < b.Order;
    });
    for (auto& c : s_Ready)
        if (Component* t = c.Target.Get()) t->CallMethod(c.Method);
    s_Ready.clear();
}

} // namespace zv
