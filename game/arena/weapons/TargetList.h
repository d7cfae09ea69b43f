#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/arena/OwnedListeners.h"
#include "game/arena/Unit.h"

// The units inside one range trigger (a weapon's detection circle, a turret's range), in
// order of entry, each listed once however many of its colliders overlap the trigger.
// Adding, leaving and removal on death cost O(1): the entries form a linked list over a
// slot pool, found by the unit's handle in an open-addressing table. The storage grows
// only past its reserve; a wave's churn allocates nothing.
namespace zv {
class Collider2D;
}

class TargetList {
public:
    static constexpr int NONE = -1;

    // Which of two equally near units Nearest picks: the one that entered first (a turret),
    // or the one that entered last (a weapon).
    enum class Tie { FirstEntered, LastEntered };

    struct Node {
        zv::Ref<Unit> Target;
        // The watcher's death listener on the unit.
        ListenerToken Death;
        // Colliders of the unit inside the trigger.
        int Count = 0;
        int Prev = NONE;
        int Next = NONE;
        std::uint64_t Key = 0;
    };

    explicit TargetList(std::size_t reserve = 64) {
        m_Nodes.reserve(reserve);
        m_Free.reserve(reserve);
        std::size_t cap = 16;
        while (cap < reserve * 2)
            cap *= 2;
        m_Table.assign(cap, 0);
    }

    std::size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    int First() const { return m_Head; }
    int Last() const { return m_Tail; }
    const Node& At(int node) const { return m_Nodes[static_cast<std::size_t>(node)]; }
    Node& At(int node) { return m_Nodes[static_cast<std::size_t>(node)]; }

    // The node of the unit, or NONE.
    int Find(const Unit* unit) const {
        if (!unit) return NONE;
        const std::uint64_t key = KeyOf(unit->Handle());
        for (std::size_t i = Home(key);; i = (i + 1) & Mask()) {
            const int slot = m_Table[i];
            if (slot == 0) return NONE;
            if (At(slot - 1).Key == key) return slot - 1;
        }
    }

    // One more collider of the unit entered. Returns the unit's node when the unit is new
    // (appended at the end), NONE when it was listed already.
    int Enter(Unit* unit) {
        if (!unit) return NONE;
        if (const int known = Find(unit); known != NONE) {
            ++At(known).Count;
            return NONE;
        }
        if ((m_Size + 1) * 2 > m_Table.size()) Rehash(m_Table.size() * 2);
        int node;
        if (!m_Free.empty()) {
            node = m_Free.back();
            m_Free.pop_back();
        } else {
            node = static_cast<int>(m_Nodes.size());
            m_Nodes.emplace_back();
        }
        Node& n = At(node);
        n = Node{unit, {}, 1, m_Tail, NONE, KeyOf(unit->Handle())};
        if (m_Tail != NONE)
            At(m_Tail).Next = node;
        else
            m_Head = node;
        m_Tail = node;
        Insert(node);
        ++m_Size;
        return node;
    }

    // One collider of the unit left: true (with the node's death listener in `death`) when
    // that was its last one and the unit is off the list.
    bool Exit(const Unit* unit, ListenerToken& death) {
        const int node = Find(unit);
        if (node == NONE) return false;
        if (--At(node).Count > 0) return false;
        death = At(node).Death;
        Remove(node);
        return true;
    }

    // Off the list at once, whatever still overlaps (death, destruction).
    void Remove(int node) {
        Node& n = At(node);
        if (n.Prev != NONE)
            At(n.Prev).Next = n.Next;
        else
            m_Head = n.Next;
        if (n.Next != NONE)
            At(n.Next).Prev = n.Prev;
        else
            m_Tail = n.Prev;
        Erase(n.Key);
        n = Node{};
        m_Free.push_back(node);
        --m_Size;
    }

    void Clear() {
        while (m_Head != NONE)
            Remove(m_Head);
    }

    // A watcher's list (a weapon's, a turret's) hears of its units' deaths. One more collider
    // of the unit entered: a new unit is listed with a death listener on it.
    void Watch(Unit* unit, std::function<void(Unit*, Unit*)> onDeath, const zv::Component* watcher) {
        const int node = Enter(unit);
        if (node != NONE) At(node).Death = unit->AddUnitDead(std::move(onDeath), watcher);
    }
    // One collider of the unit left: true when the unit is off the list, its listener gone.
    bool Unwatch(Unit* unit) {
        ListenerToken death;
        if (!Exit(unit, death)) return false;
        unit->RemoveUnitDead(death);
        return true;
    }
    // Off the list at once with its listener (its death, the watcher's end): a pooled unit
    // comes back, and the listener must not stay behind on it.
    void Forget(const Unit* unit) {
        if (const int node = Find(unit); node != NONE) Forget(node);
    }
    void Forget(int node) {
        Node& n = At(node);
        if (Unit* u = n.Target.Get()) u->RemoveUnitDead(n.Death);
        Remove(node);
    }
    void ForgetAll() {
        while (m_Head != NONE)
            Forget(m_Head);
    }

    // The nearest listed unit to `at` (nullptr for none) and its distance in `distance` (0 for
    // none). An entry whose unit is gone (destroyed without a death, as when its pool went
    // with a scene) is dropped on the way: it has no listener left to remove.
    Unit* Nearest(zv::Vec2 at, Tie tie, float& distance) {
        const bool forward = tie == Tie::FirstEntered;
        Unit* best = nullptr;
        float bestSq = 0;
        // Only a strictly nearer unit replaces the best so far, so the walk's start wins ties.
        for (int n = forward ? m_Head : m_Tail; n != NONE;) {
            const int following = forward ? At(n).Next : At(n).Prev;
            Unit* u = At(n).Target.Get();
            if (!u) {
                Remove(n);
            } else if (const float d = (u->Position() - at).SqrLength(); !best || d < bestSq) {
                best = u;
                bestSq = d;
            }
            n = following;
        }
        distance = best ? std::sqrt(bestSq) : 0.0f;
        return best;
    }

    // The unit a collider belongs to: the hurt box's unit, else, for a body collider, the
    // first unit from the collider's object upwards; nullptr for none and for the unit's
    // other triggers (its zones, its fire's spread).
    static Unit* UnitOf(zv::Collider2D* collider);

private:
    static std::uint64_t KeyOf(zv::RefHandle h) {
        return (static_cast<std::uint64_t>(h.Index) << 32) | h.Generation;
    }
    std::size_t Mask() const { return m_Table.size() - 1; }
    std::size_t Home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & Mask();
    }
    void Insert(int node) {
        std::size_t i = Home(At(node).Key);
        while (m_Table[i] != 0)
            i = (i + 1) & Mask();
        m_Table[i] = node + 1;
    }
    // Linear probing with backward shift: no tombstones, so lookups stay short.
    void Erase(std::uint64_t key) {
        std::size_t i = Home(key);
        while (m_Table[i] != 0 && At(m_Table[i] - 1).Key != key)
            i = (i + 1) & Mask();
        if (m_Table[i] == 0) return;
        std::size_t hole = i;
        for (std::size_t j = (i + 1) & Mask(); m_Table[j] != 0; j = (j + 1) & Mask()) {
            const std::size_t home = Home(At(m_Table[j] - 1).Key);
            // Moves back only an entry whose home does not lie in (hole, j].
            const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
            if (between) continue;
            m_Table[hole] = m_Table[j];
            hole = j;
        }
        m_Table[hole] = 0;
    }
    void Rehash(std::size_t capacity) {
        m_Table.assign(capacity, 0);
        for (int n = m_Head; n != NONE; n = At(n).Next)
            Insert(n);
    }

    std::vector<Node> m_Nodes;
    std::vector<int> m_Free;
    std::vector<int> m_Table;
    int m_Head = NONE;
    int m_Tail = NONE;
    std::size_t m_Size = 0;
};
