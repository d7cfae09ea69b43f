/*
 * Queues named text messages and hands the due ones to handler tables registered under the
 * object's name. Send appends to Pending; Deliver swaps that queue into Delivering, dispatches
 * what is due and carries the rest over, so handlers can send while the pass runs. Slots owns the
 * registrations by id and ByName holds raw pointers to the same slots, so the two must change
 * together. A receiver dropped during delivery is only marked dead, and is erased once the pass
 * ends.
 */
#include "engine/android/AndroidMessages.h"

#include <exception>
#include <memory>
#include <unordered_map>

#include "engine/android/JavaException.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zv {
namespace {

struct Slot {
    std::uint64_t Id = 0;
    std::string Name;
    AndroidMessages::Table Table;
    bool Alive = true;
};

// Together with equal_to<>, transparent hashing lets Dispatch look up a string_view without
// building a std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The queued messages' texts live in one reused character buffer, so a message costs
// no allocation once the buffers have grown to the traffic.
struct Queue {
    struct Entry {
        // Offsets into Chars, not pointers, because the buffer may move as it grows. Adding "Ab",
        // "Go", "hi" to an empty queue gives offsets 0, 2 and 4, each with length 2.
        std::uint32_t Object, ObjectLen, Method, MethodLen, Text, TextLen;
        double Due;
    };
    std::vector<char> Chars;
    std::vector<Entry> Entries;

    std::uint32_t Put(std::string_view s) {
        auto at = static_cast<std::uint32_t>(Chars.size());
        Chars.insert(Chars.end(), s.begin(), s.end());
        return at;
    }
    void Add(std::string_view object, std::string_view method, std::string_view text, double due) {
        Entry e{};
        e.Object = Put(object);
        e.ObjectLen = static_cast<std::uint32_t>(object.size());
        e.Method = Put(method);
        e.MethodLen = static_cast<std::uint32_t>(method.size());
        e.Text = Put(text);
        e.TextLen = static_cast<std::uint32_t>(text.size());
        e.Due = due;
        Entries.push_back(e);
    }
    std::string_view View(std::uint32_t at, std::uint32_t len) const { return {Chars.data() + at, len}; }
    // q must be a different queue: the views point into its Chars, and appending to that same
    // buffer could move the text while it is being copied.
    void CopyFrom(const Queue& q, const Entry& e) {
        Add(q.View(e.Object, e.ObjectLen), q.View(e.Method, e.MethodLen), q.View(e.Text, e.TextLen), e.Due);
    }
    void Clear() {
        Chars.clear();
        Entries.clear();
    }
};

struct State {
    std::uint64_t NextId = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Slot>> Slots;
    std::unordered_map<std::string, std::vector<Slot*>, NameHash, std::equal_to<>> ByName;
    Queue Pending, Delivering, Carry;
    bool InDelivery = false;
    std::vector<std::uint64_t> DroppedDuringDelivery;
};

// Never destroyed: a receiver held by a static may drop its table at exit.
State& S() {
    static State& s = *new State;
    return s;
}

void Erase(State& s, std::uint64_t id) {
    auto it = s.Slots.find(id);
    if (it == s.Slots.end()) return;
    auto named = s.ByName.find(it->second->Name);
    if (named != s.ByName.end()) {
        // The name list is cleaned first, because the slot still supplies both the name and the
        // pointer to remove.
        std::erase(named->second, it->second.get());
        if (named->second.empty()) s.ByName.erase(named);
    }
    s.Slots.erase(it);
}

void Dispatch(State& s, std::string_view object, std::string_view method, std::string_view text) {
    bool handled = false;
    auto named = s.ByName.find(object);
    if (named != s.ByName.end()) {
        // By index: a handler may register more receivers under this name.
        std::vector<Slot*>& slots = named->second;
        // The size is read anew each round, so a receiver that a handler adds under this name also
        // gets the current message.
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Slot* slot = slots[i];
            if (!slot->Alive) continue;
            for (const AndroidMessages::Method& m : slot->Table) {
                if (m.Name != method || !m.Fn) continue;
                // Set before the call, so a handler that throws is not also reported as a missing
                // receiver.
                handled = true;
                try {
                    m.Fn(text);
                } catch (const JavaException& e) {
                    Log::ErrorF("AndroidMessages: {}.{} raised a Java exception: {}", object, method,
                                e.what());
                } catch (const std::exception& e) {
                    Log::ErrorF("AndroidMessages: {}.{} failed: {}", object, method, e.what());
                } catch (...) {
                    Log::ErrorF("AndroidMessages: {}.{} failed", object, method);
                }
                // The first entry with this name and a callable handler wins; a later duplicate in
                // the same table does not run.
                break;
            }
        }
    }
    if (!handled) Log::WarningF("AndroidMessages: no receiver for {}.{}; message dropped", object, method);
}

} // namespace

AndroidMessages::Receiver& AndroidMessages::Receiver::operator=(Receiver&& other) noexcept {
    if (this != &other) {
        // Without this, the old registration would stay active with no receiver left to remove it.
        Drop();
        m_Id = other.m_Id;
        other.m_Id = 0;
    }
    return *this;
}

void AndroidMessages::Receiver::Drop() {
    if (!m_Id) return;
    State& s = S();
    auto it = s.Slots.find(m_Id);
    if (it != s.Slots.end()) {
        // The handler now running may live in this very slot's table, so freeing it here would
        // destroy the function during its own call. Deliver erases the slot after its loop.
        if (s.InDelivery) {
            it->second->Alive = false;
            s.DroppedDuringDelivery.push_back(m_Id);
        } else {
            Erase(s, m_Id);
        }
    }
    m_Id = 0;
}

bool AndroidMessages::Receiver::Registered() const {
    if (!m_Id) return false;
    // A nonzero id is not enough, since Reset removes slots while receivers still hold their ids.
    auto it = S().Slots.find(m_Id);
    return it != S().Slots.end() && it->second->Alive;
}

AndroidMessages::Receiver AndroidMessages::Register(std::string objectName, Table table) {
    State& s = S();
    auto slot = std::make_unique<Slot>();
    slot->Id = s.NextId++;
    slot->Name = std::move(objectName);
    slot->Table = std::move(table);
    s.ByName[slot->Name].push_back(slot.get());
    std::uint64_t id = slot->Id;
    s.Slots.emplace(id, std::move(slot));
    return Receiver(id);
}

void AndroidMessages::Send(std::string_view objectName, std::string_view method, std::string_view text,
                           double delayRealSeconds) {
    double delay = delayRealSeconds > 0 ? delayRealSeconds : 0; // NaN reads as no delay too
    S().Pending.Add(objectName, method, text, Time::RealtimeSinceStartup() + delay);
}

void AndroidMessages::Deliver() {
    State& s = S();
    // A handler that calls Deliver returns here at once, because the outer pass is still walking
    // Delivering.
    if (s.InDelivery || s.Pending.Entries.empty()) return;
    const double now = Time::RealtimeSinceStartup();
    // Delivering was left empty by the last pass, so Pending becomes an empty queue with its own
    // buffers, and a Send from a handler cannot move the texts being read.
    std::swap(s.Pending, s.Delivering);
    s.Carry.Clear();
    s.InDelivery = true;
    for (const Queue::Entry& e : s.Delivering.Entries) {
        // With now at 10.0, a message due at 10.5 is carried over and one due at exactly 10.0 goes
        // out.
        if (e.Due > now) {
            s.Carry.CopyFrom(s.Delivering, e);
            continue;
        }
        Dispatch(s, s.Delivering.View(e.Object, e.ObjectLen), s.Delivering.View(e.Method, e.MethodLen),
                 s.Delivering.View(e.Text, e.TextLen));
    }
    s.InDelivery = false;
    // Messages still waiting keep their place ahead of those sent during delivery.
    if (!s.Carry.Entries.empty()) {
        // If A was not yet due and a handler sent B, Carry becomes A, B and then takes the place
        // of Pending.
        for (const Queue::Entry& e : s.Pending.Entries)
            s.Carry.CopyFrom(s.Pending, e);
        std::swap(s.Carry, s.Pending);
        s.Carry.Clear();
    }
    s.Delivering.Clear();
    for (std::uint64_t id : s.DroppedDuringDelivery)
        Erase(s, id);
    s.DroppedDuringDelivery.clear();
}

std::size_t AndroidMessages::Pending() {
    return S().Pending.Entries.size();
}

void AndroidMessages::Reset() {
    State& s = S();
    // NextId is not restarted, so a receiver from before the reset finds no slot and cannot remove
    // a newer registration when it is dropped.
    s.Slots.clear();
    s.ByName.clear();
    s.Pending.Clear();
    s.Delivering.Clear();
    s.Carry.Clear();
    s.DroppedDuringDelivery.clear();
    s.InDelivery = false;
}

} // namespace zv
