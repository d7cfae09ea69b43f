#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

// A list of arena objects that is walked while it changes. A walk ticks the entries that
// were listed when it began, each at most once and in list order; an entry that leaves
// during the walk is never skipped over nor ticked twice, and one that joins waits for the
// next walk. Entries are weak: an object destroyed under the list reads as none.
template <class T> class UnitList {
public:
    explicit UnitList(std::size_t reserve = 256) { m_Items.reserve(reserve); }

    std::size_t size() const { return m_Items.size(); }
    bool empty() const { return m_Items.empty(); }
    T* operator[](std::size_t i) const { return m_Items[i].Get(); }
    void reserve(std::size_t n) { m_Items.reserve(n); }

    void Add(T* item) { m_Items.emplace_back(item); }
    bool Contains(const T* item) const {
        for (const auto& r : m_Items)
            if (r.Get() == item) return true;
        return false;
    }
    // Stable removal of the first occurrence; a running walk keeps its place.
    bool Remove(const T* item) {
        for (std::size_t j = 0; j < m_Items.size(); ++j) {
            if (m_Items[j].Get() != item) continue;
            m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(j));
            if (m_Walking) {
                const auto at = static_cast<std::ptrdiff_t>(j);
                if (at <= m_Cursor) --m_Cursor;
                if (at < m_End) --m_End;
            }
            return true;
        }
        return false;
    }
    void Clear() {
        m_Items.clear();
        m_End = 0;
        m_Cursor = -1;
    }

    template <class F> void Walk(F&& tick) {
        const bool outer = !m_Walking;
        m_Walking = true;
        m_End = static_cast<std::ptrdiff_t>(m_Items.size());
        for (m_Cursor = 0; m_Cursor < m_End; ++m_Cursor)
            if (T* item = m_Items[static_cast<std::size_t>(m_Cursor)].Get()) tick(item);
        if (outer) m_Walking = false;
    }

private:
    std::vector<zv::Ref<T>> m_Items;
    bool m_Walking = false;
    std::ptrdiff_t m_Cursor = -1;
    std::ptrdiff_t m_End = 0;
};

// Idle instances of one template, first in first out, in storage that is kept: taking and
// returning allocate nothing once it has grown to the pool's size.
template <class T> class RefQueue {
public:
    RefQueue() { m_Items.reserve(64); }
    std::size_t size() const { return m_Items.size() - m_Head; }
    bool empty() const { return size() == 0; }
    void Push(T* item) {
        if (m_Head > 0 && m_Head * 2 >= m_Items.size()) {
            m_Items.erase(m_Items.begin(), m_Items.begin() + static_cast<std::ptrdiff_t>(m_Head));
            m_Head = 0;
        }
        m_Items.emplace_back(item);
    }
    // The oldest instance still alive, or none.
    T* Pop() {
        while (m_Head < m_Items.size()) {
            T* item = m_Items[m_Head++].Get();
            if (m_Head == m_Items.size()) Clear();
            if (item) return item;
        }
        return nullptr;
    }
    void Clear() {
        m_Items.clear();
        m_Head = 0;
    }

private:
    std::vector<zv::Ref<T>> m_Items;
    std::size_t m_Head = 0;
};
