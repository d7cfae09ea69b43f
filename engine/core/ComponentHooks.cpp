/*
 * Runs Start and the per-frame hooks from flat lists of component pointers. Enter queues a
 * component that has not started; RunStarts starts it and, if it is still live, enters it again,
 * which puts it into the list of each hook it declared. Components store their own slot numbers,
 * so Leave needs no search of Items, and code that moves entries must rewrite those numbers. While
 * a list is walked, leavers turn into null holes and joiners wait until the walk ends.
 */
#include "engine/core/ComponentHooks.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace zv {

ComponentHooks::List ComponentHooks::s_Lists[4];
std::vector<Component*> ComponentHooks::s_Starts;
std::uint64_t ComponentHooks::s_Serial = 0;

namespace {
// Indexed by list number, the same number that selects s_Lists and m_HookIndex.
constexpr unsigned kFlag[4] = {HookUpdate, HookFixedUpdate, HookLateUpdate, HookGUI};
// A hook index is -1 when the component is not in the list, kWaiting when it is parked in Waiting,
// and otherwise its slot in Items.
constexpr int kWaiting = -2;
} // namespace

void ComponentHooks::Enter(Component& c) {
    if (!c.m_Started) {
        if (c.m_StartIndex < 0) {
            c.m_StartIndex = static_cast<int>(s_Starts.size());
            s_Starts.push_back(&c);
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        if (c.m_Hooks & kFlag[i]) Join(s_Lists[i], i, c);
}

void ComponentHooks::Leave(Component& c) {
    if (c.m_StartIndex >= 0) {
        // Nulled, not erased, because RunStarts may be looping over this list and later entries
        // hold their own index.
        s_Starts[static_cast<std::size_t>(c.m_StartIndex)] = nullptr;
        c.m_StartIndex = -1;
    }
    for (int i = 0; i < 4; ++i)
        if (c.m_HookIndex[i] != -1) Drop(s_Lists[i], i, c);
}

void ComponentHooks::Join(List& l, int which, Component& c) {
    // Makes a repeated Enter harmless: a component already in the list or waiting stays where it
    // is.
    if (c.m_HookIndex[which] != -1) return;
    if (l.Walking) {
        c.m_HookIndex[which] = kWaiting;
        l.Waiting.push_back(&c);
        return;
    }
    // The search below reads m_Serial from the entries, so no null may remain among them.
    if (l.Holes) Compact(l, which);
    auto& items = l.Items;
    if (items.empty() || items.back()->m_Serial < c.m_Serial) {
        c.m_HookIndex[which] = static_cast<int>(items.size());
        items.push_back(&c);
        return;
    }
    // Re-enabled older component: back into its creation-order place.
    auto at = std::lower_bound(items.begin(), items.end(), c.m_Serial,
                               [](Component* a, std::uint64_t s) { return a->m_Serial < s; });
    // With serials 3, 7, 9 in the list, serial 5 goes in at slot 1; the loop then numbers 5, 7 and
    // 9 as 1, 2 and 3.
    auto pos = items.insert(at, &c);
    for (auto it = pos; it != items.end(); ++it)
        (*it)->m_HookIndex[which] = static_cast<int>(it - items.begin());
}

void ComponentHooks::Drop(List& l, int which, Component& c) {
    int idx = c.m_HookIndex[which];
    c.m_HookIndex[which] = -1;
    if (idx == kWaiting) {
        l.Waiting.erase(std::find(l.Waiting.begin(), l.Waiting.end(), &c));
        return;
    }
    l.Items[static_cast<std::size_t>(idx)] = nullptr;
    ++l.Holes;
}

void ComponentHooks::Compact(List& l, int which) {
    std::size_t out = 0;
    for (Component* c : l.Items) {
        if (!c) continue;
        // Entries slide down in order: from a, null, b the last one moves from slot 2 to slot 1.
        c->m_HookIndex[which] = static_cast<int>(out);
        l.Items[out++] = c;
    }
    l.Items.resize(out);
    l.Holes = 0;
}

template <class F> void ComponentHooks::Walk(int which, F&& call) {
    List& l = s_Lists[which];
    l.Walking = true;
    // Index walk: the list may gain holes but never moves while Walking.
    for (std::size_t i = 0; i < l.Items.size(); ++i)
        if (Component* c = l.Items[i]) call(*c);
    l.Walking = false;
    if (l.Holes) Compact(l, which);
    if (!l.Waiting.empty()) {
        // Walking is off again, so these Joins go straight into Items.
        for (std::size_t i = 0; i < l.Waiting.size(); ++i) {
            Component* c = l.Waiting[i];
            // Reset from kWaiting, or Join would take the component as already present and return.
            c->m_HookIndex[which] = -1;
            Join(l, which, *c);
        }
        l.Waiting.clear();
    }
}

void ComponentHooks::RunStarts() {
    // Starts may make new components live; they start in this same call.
    for (std::size_t i = 0; i < s_Starts.size(); ++i) {
        Component* c = s_Starts[i];
        if (!c) continue;
        s_Starts[i] = nullptr;
        c->m_StartIndex = -1;
        // Set before Start runs, so an Enter made from inside Start goes to the hook lists and
        // does not queue a second Start.
        c->m_Started = true;
        c->Start();
        if (c->m_Live && !c->m_Destroyed) Enter(*c);
    }
    s_Starts.clear();
}

void ComponentHooks::RunFixedUpdate() {
    Walk(1, [](Component& c) { c.FixedUpdate(); });
}
void ComponentHooks::RunUpdate() {
    Walk(0, [](Component& c) { c.Update(); });
}
void ComponentHooks::RunLateUpdate() {
    Walk(2, [](Component& c) { c.LateUpdate(); });
}
void ComponentHooks::RunGUI() {
    Walk(3, [](Component& c) { c.OnGUI(); });
}

std::size_t ComponentHooks::Count(int list) {
    const List& l = s_Lists[list];
    std::size_t n = l.Waiting.size();
    for (Component* c : l.Items)
        n += c != nullptr;
    return n;
}

void ComponentHooks::Clear() {
    for (auto& l : s_Lists) {
        for (Component* c : l.Items)
            if (c) c->m_HookIndex[&l - s_Lists] = -1;
        for (Component* c : l.Waiting)
            c->m_HookIndex[&l - s_Lists] = -1;
        l.Items.clear();
        l.Waiting.clear();
        l.Holes = 0;
        l.Walking = false;
    }
    for (Component* c : s_Starts)
        if (c) c->m_StartIndex = -1;
    s_Starts.clear();
}

} // namespace zv
