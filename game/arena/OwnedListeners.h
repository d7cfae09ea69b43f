#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

// Handle of one added listener; 0 is none.
struct ListenerToken {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const ListenerToken&) const = default;
};

// The listeners of one unit's notification (its death, its dead actions). Each is added
// under a token and may be tied to an owner (any engine object): once the owner is
// destroyed the listener is never called again and is dropped at the next add or call,
// so a weapon or turret that goes away before the unit it watched leaves nothing behind.
// A call walks the listeners as they were when it began: one added during the call waits
// for the next call, one removed during it is skipped when not reached yet. Calls allocate
// nothing, nor do adds and removals once the lists have grown to the crowd; entries never
// move while a call runs.
template <class... Args> class OwnedListeners {
public:
    using Handler = std::function<void(Args...)>;

    ListenerToken Add(Handler fn) { return Push(std::move(fn), zv::RefHandle{}, false); }
    template <class Owner> ListenerToken Add(Handler fn, const Owner* owner) {
        return owner ? Push(std::move(fn), owner->Handle(), true) : Add(std::move(fn));
    }

    // False when the token is not (or no longer) here.
    bool Remove(ListenerToken token) {
        for (std::vector<Entry>* list : {&m_Entries, &m_Pending})
            for (Entry& e : *list)
                if (e.Id == token.Id && !e.Removed) {
                    e.Removed = true;
                    Compact();
                    return true;
                }
        return false;
    }
    void Clear() {
        for (std::vector<Entry>* list : {&m_Entries, &m_Pending})
            for (Entry& e : *list)
                e.Removed = true;
        Compact();
    }

    // Listeners that a call would reach now.
    std::size_t Count() const {
        std::size_t n = 0;
        for (const std::vector<Entry>* list : {&m_Entries, &m_Pending})
            for (const Entry& e : *list)
                n += Callable(e);
        return n;
    }

    // In the order added.
    void Invoke(Args... args) { Walk(false, args...); }
    // From the last added to the first.
    void InvokeBackward(Args... args) { Walk(true, args...); }

private:
    struct Entry {
        std::uint64_t Id = 0;
        zv::RefHandle Owner;
        bool Owned = false;
        bool Removed = false;
        Handler Fn;
    };

    static bool Callable(const Entry& e) { return !e.Removed && (!e.Owned || zv::RefTable::Alive(e.Owner)); }

    ListenerToken Push(Handler fn, zv::RefHandle owner, bool owned) {
        Compact();
        ListenerToken t{++m_NextId};
        // During a call the walked list must not grow (it would move the running entry).
        (m_Depth > 0 ? m_Pending : m_Entries).push_back(Entry{t.Id, owner, owned, false, std::move(fn)});
        return t;
    }

    void Walk(bool backward, Args&... args) {
        const std::size_t n = m_Entries.size();
        ++m_Depth;
        for (std::size_t k = 0; k < n; ++k) {
            Entry& e = m_Entries[backward ? n - 1 - k : k];
            if (!Callable(e)) continue;
            if (e.Fn) e.Fn(args...);
        }
        --m_Depth;
        Compact();
    }

    // Drops removed entries and those whose owner is gone, and lists those added during a
    // call after the others; never while a call runs.
    void Compact() {
        if (m_Depth > 0) return;
        std::erase_if(m_Entries, [](const Entry& e) { return !Callable(e); });
        if (m_Pending.empty()) return;
        for (Entry& e : m_Pending)
            if (Callable(e)) m_Entries.push_back(std::move(e));
        m_Pending.clear();
    }

    // Both keep their room: a unit's watchers come and go all wave long without allocating.
    std::vector<Entry> m_Entries;
    std::vector<Entry> m_Pending;
    std::uint64_t m_NextId = 0;
    int m_Depth = 0;
};
