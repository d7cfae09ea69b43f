#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace zv {

// A handle to one added listener; Remove() takes it back. Zero means none.
struct Subscription {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const Subscription&) const = default;
};

// A multicast event. Listeners run in the order they were added.
// A call works on the listeners as they were when it began (a snapshot):
// one added during the call is not called by it, one removed during the call
// is still called by it if it was not reached yet, and by no later call.
// Invoking allocates nothing; removal is O(n).
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Subscription Add(Handler h) {
        Subscription s{++m_NextId};
        m_Entries.push_back({s.Id, std::move(h), 0});
        return s;
    }

    // Removes the listener; false when it is not (or no longer) here.
    bool Remove(Subscription s) {
        for (auto& e : m_Entries) {
            if (e.Id == s.Id && e.RemovedAt == 0) {
                e.RemovedAt = m_Calls + 1;
                if (m_Depth == 0) Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : m_Entries)
            if (e.RemovedAt == 0) e.RemovedAt = m_Calls + 1;
        if (m_Depth == 0) Compact();
    }

    bool Empty() const {
        for (auto& e : m_Entries)
            if (e.RemovedAt == 0) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& e : m_Entries)
            n += e.RemovedAt == 0;
        return n;
    }

    template <class... A> void Invoke(A&&... args) {
        if (m_Entries.empty()) return;
        const std::uint64_t call = ++m_Calls;
        const std::size_t n = m_Entries.size();
        ++m_Depth;
        for (std::size_t i = 0; i < n; ++i) {
            // A deque keeps this entry in place while a listener adds others.
            Entry& e = m_Entries[i];
            if (e.RemovedAt != 0 && call >= e.RemovedAt) continue;
            if (e.Fn) e.Fn(args...);
        }
        if (--m_Depth == 0) Compact();
    }
    template <class... A> void operator()(A&&... args) { Invoke(std::forward<A>(args)...); }

private:
    struct Entry {
        std::uint64_t Id;
        Handler Fn;
        std::uint64_t RemovedAt; // 0 while live; else the first call that skips it
    };
    void Compact() {
        std::erase_if(m_Entries, [](const Entry& e) { return e.RemovedAt != 0; });
    }

    std::deque<Entry> m_Entries;
    std::uint64_t m_NextId = 0;
    std::uint64_t m_Calls = 0;
    int m_Depth = 0;
};

} // namespace zv
