#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace zv {

// Identity of one engine object (game object, component, scene). Index 0 is "none".
// A handle stays valid until its object is destroyed; after that the slot's
// generation moves on and every old handle reads as dead, even if the slot is reused.
struct RefHandle {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;
    bool operator==(const RefHandle&) const = default;
};

// The table of live handles behind every Ref. O(1) acquire, release and test.
class RefTable {
public:
    static RefHandle Acquire();
    // Marks the handle dead; a second release of the same handle does nothing.
    static void Release(RefHandle h);
    static bool Alive(RefHandle h) {
        return h.Index != 0 && h.Index < s_Generations.size() && s_Generations[h.Index] == h.Generation;
    }

private:
    static std::vector<std::uint32_t> s_Generations;
    static std::vector<std::uint32_t> s_Free;
};

// A weak reference to an engine object: reads as missing (false, Get() == nullptr)
// once the object is destroyed. T must offer `RefHandle Handle() const`.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_Ptr(p), m_Handle(p ? p->Handle() : RefHandle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : m_Ptr(o.Get()), m_Handle(o.Get() ? o.Handle() : RefHandle{}) {}

    // The object, or nullptr when it was never set or has been destroyed.
    T* Get() const { return RefTable::Alive(m_Handle) ? m_Ptr : nullptr; }
    explicit operator bool() const { return RefTable::Alive(m_Handle); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    RefHandle Handle() const { return m_Handle; }
    void Reset() { *this = Ref(); }

    // Two references are equal when they name the same object (or both none).
    bool operator==(const Ref& o) const { return m_Handle == o.m_Handle; }
    bool operator==(std::nullptr_t) const { return !RefTable::Alive(m_Handle); }

private:
    T* m_Ptr = nullptr;
    RefHandle m_Handle;
};

} // namespace zv

template <class T> struct std::hash<zv::Ref<T>> {
    std::size_t operator()(const zv::Ref<T>& r) const noexcept {
        return std::hash<std::uint64_t>()((std::uint64_t(r.Handle().Index) << 32) | r.Handle().Generation);
    }
};
