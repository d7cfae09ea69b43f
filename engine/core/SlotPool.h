#pragma once
#include <cstdint>
#include <deque>
#include <vector>

namespace zv {

enum class SlotState : std::uint8_t { Free, Live, Dead };

// The record store behind timers and tweens. Records stay where they are (a deque), so a
// record whose callback is running is never moved while callbacks add more; ended records
// go back to a free list only when Compact runs, between walks. An id carries its slot and
// a generation, so an id kept past its record's end never matches the next record there.
// Record has `std::uint64_t Id`, `std::uint32_t Generation` and `SlotState St`.
// Steady state allocates nothing.
template <class Record> class SlotPool {
public:
    // A live record in a recycled or a new slot, last in the creation order.
    std::uint32_t Acquire() {
        std::uint32_t slot;
        if (!m_Free.empty()) {
            slot = m_Free.back();
            m_Free.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(m_Records.size());
            m_Records.emplace_back();
        }
        Record& r = m_Records[slot];
        ++r.Generation;
        r.Id = (static_cast<std::uint64_t>(r.Generation) << 32) | (static_cast<std::uint64_t>(slot) + 1);
        r.St = SlotState::Live;
        m_Order.push_back(slot);
        return slot;
    }

    Record& operator[](std::uint32_t slot) { return m_Records[slot]; }
    const Record& operator[](std::uint32_t slot) const { return m_Records[slot]; }

    // The live record with this id, or nullptr.
    Record* Find(std::uint64_t id) {
        const std::uint64_t slot = id & 0xffffffffu;
        if (slot == 0 || slot > m_Records.size()) return nullptr;
        Record& r = m_Records[slot - 1];
        return (r.Id == id && r.St == SlotState::Live) ? &r : nullptr;
    }
    const Record* Find(std::uint64_t id) const { return const_cast<SlotPool*>(this)->Find(id); }
    static std::uint32_t SlotOf(std::uint64_t id) { return static_cast<std::uint32_t>(id & 0xffffffffu) - 1; }

    // Slots in creation order, live and ended. Records acquired during a walk land past its
    // end; read it by index, as it may grow.
    const std::vector<std::uint32_t>& Order() const { return m_Order; }
    bool HasFree() const { return !m_Free.empty(); }

    // Takes the ended records out of the order and frees their slots, after recycle(record)
    // let go of what they hold. Generations survive.
    template <class F> void Compact(F&& recycle) {
        std::size_t w = 0;
        for (std::size_t i = 0; i < m_Order.size(); ++i) {
            const std::uint32_t slot = m_Order[i];
            Record& r = m_Records[slot];
            if (r.St == SlotState::Live) {
                m_Order[w++] = slot;
                continue;
            }
            Free(r, slot, recycle);
        }
        m_Order.resize(w);
    }
    // Frees every slot in the order, live or ended, as Compact does.
    template <class F> void FreeAll(F&& recycle) {
        for (std::uint32_t slot : m_Order)
            Free(m_Records[slot], slot, recycle);
        m_Order.clear();
    }

private:
    template <class F> void Free(Record& r, std::uint32_t slot, F& recycle) {
        recycle(r);
        r.St = SlotState::Free;
        m_Free.push_back(slot);
    }

    std::deque<Record> m_Records;
    std::vector<std::uint32_t> m_Free;
    std::vector<std::uint32_t> m_Order;
};

} // namespace zv
