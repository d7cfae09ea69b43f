#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

// A pool of reusable T. Get hands out a released item (or makes one); Release takes
// it back, up to MaxSize kept; the rest go to onDestroy. Allocation-free once warm.
template <class T> class ObjectPool {
public:
    ObjectPool(std::function<T()> create, std::function<void(T&)> onGet = {},
               std::function<void(T&)> onRelease = {}, std::function<void(T&)> onDestroy = {},
               std::size_t maxSize = 10000)
        : m_Create(std::move(create)), m_OnGet(std::move(onGet)), m_OnRelease(std::move(onRelease)),
          m_OnDestroy(std::move(onDestroy)), m_MaxSize(maxSize) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() { Clear(); }

    T Get() {
        T item = m_Free.empty() ? m_Create() : PopFree();
        ++m_Active;
        if (m_OnGet) m_OnGet(item);
        return item;
    }

    void Release(T item) {
        if (m_Active > 0) --m_Active;
        if (m_OnRelease) m_OnRelease(item);
        if (m_Free.size() < m_MaxSize) {
            m_Free.push_back(std::move(item));
        } else if (m_OnDestroy) {
            m_OnDestroy(item);
        }
    }

    // Destroys every kept item; items handed out are the caller's.
    void Clear() {
        if (m_OnDestroy)
            for (T& item : m_Free)
                m_OnDestroy(item);
        m_Free.clear();
    }

    std::size_t CountInactive() const { return m_Free.size(); }
    std::size_t CountActive() const { return m_Active; }

private:
    T PopFree() {
        T item = std::move(m_Free.back());
        m_Free.pop_back();
        return item;
    }

    std::function<T()> m_Create;
    std::function<void(T&)> m_OnGet, m_OnRelease, m_OnDestroy;
    std::size_t m_MaxSize;
    std::size_t m_Active = 0;
    std::vector<T> m_Free;
};

} // namespace zv
