#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

class Component;

// The engine's per-frame dispatch: pending Start calls and one contiguous list per
// hook kind, kept in creation order. A component joins the lists when it becomes
// enabled and active (after its Start) and leaves when it stops being so; removal
// leaves a hole filled at the end of the walk, so a hook may enable, disable or
// destroy any component while the walk runs. Steady state allocates nothing.
class ComponentHooks {
public:
    // Runs Start of every component that became live since the last call.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void RunGUI();

    // Engine internals: the component just became live / stopped being live.
    static void Enter(Component& c);
    static void Leave(Component& c);
    static std::uint64_t NextSerial() { return ++s_Serial; }
    // Live members of one list (0 Update, 1 FixedUpdate, 2 LateUpdate, 3 OnGUI); for tests.
    static std::size_t Count(int list);
    static void Clear();

private:
    struct List {
        std::vector<Component*> Items;
        std::vector<Component*> Waiting; // joined while this list was walked
        std::size_t Holes = 0;
        bool Walking = false;
    };
    static void Join(List& l, int which, Component& c);
    static void Drop(List& l, int which, Component& c);
    static void Compact(List& l, int which);
    template <class F> static void Walk(int which, F&& call);

    static List s_Lists[4];
    static std::vector<Component*> s_Starts;
    static std::uint64_t s_Serial;
};

} // namespace zv
