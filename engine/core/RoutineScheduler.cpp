/*
 * Resumes step routines and frees their frames. An await stores its wait in the innermost
 * coroutine's promise; the passes walk the entry list, reach that coroutine through the Child
 * links, and resume it when Due agrees. Resumed code and frame destructors may start or stop
 * routines, so while s_Depth is above zero ended entries are only emptied and noted in s_Holes,
 * and the outermost call compacts the list. Indexes therefore hold throughout a pass, while
 * references to entries may not.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zv {

std::vector<RoutineScheduler::Entry> RoutineScheduler::s_Entries;
std::uint64_t RoutineScheduler::s_NextId = 0;
int RoutineScheduler::s_Depth = 0;
bool RoutineScheduler::s_Holes = false;

// --- awaitables ---------------------------------------------------------------

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    Handle parent = h.promise().Parent;
    // A root has no caller: control returns to Resume, which sees the frame done and frees it.
    if (!parent) return std::noop_coroutine();
    // Unlinked so that Leaf stops at the parent again and not at the finished frame.
    parent.promise().Child = {};
    return parent; // the caller goes on in the same pass
}

void Routine::promise_type::unhandled_exception() {
    // The exception goes no further: the coroutine counts as finished, and a caller awaiting it
    // goes on.
    Log::Error("A step routine ended with an exception");
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().Wait = {RoutineWaitKind::NextFrame, Time::FrameCount(), 0, nullptr, nullptr};
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().Wait = {RoutineWaitKind::EndOfFrame, Time::FrameCount(), 0, nullptr, nullptr};
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // Awaited at 2.0 with 0.5 seconds, it is due once the scaled clock reads 2.5.
    double until = double(Time::TimeSinceStart()) + Seconds;
    h.promise().Wait = {RoutineWaitKind::ScaledTime, Time::FrameCount(), until, nullptr, nullptr};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    double until = Time::RealtimeSinceStartup() + Seconds;
    h.promise().Wait = {RoutineWaitKind::RealTime, Time::FrameCount(), until, nullptr, nullptr};
}

// --- scheduler ----------------------------------------------------------------

namespace {

Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().Child)
        h = h.promise().Child;
    return h;
}

// Time waits compare in float, as the clocks are kept.
bool Due(const RoutineWait& w, bool endOfFrame) {
    switch (w.Kind) {
    case RoutineWaitKind::NextFrame:
        // A wait begun in frame 10 is due from frame 11, even if another pass runs within frame
        // 10.
        return !endOfFrame && Time::FrameCount() > w.Frame;
    case RoutineWaitKind::EndOfFrame:
        return endOfFrame;
    case RoutineWaitKind::ScaledTime:
        return !endOfFrame && Time::TimeSinceStart() >= float(w.Until);
    case RoutineWaitKind::RealTime:
        return !endOfFrame && Time::RealtimeSinceStartup() >= w.Until;
    case RoutineWaitKind::Operation:
        return !endOfFrame && w.OpDone(w.Op);
    case RoutineWaitKind::None:
        // Resume clears the old wait, so a coroutine suspended on an awaitable that sets none is
        // due in the next routine pass.
        return !endOfFrame;
    }
    return false;
}

} // namespace

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (owner.IsDestroyed()) {
        h.destroy();
        return {};
    }
    std::uint64_t id = ++s_NextId;
    // Listed before its first run, so a stop issued from inside the routine finds it. If it
    // finishes at once, the id returned is already not running.
    s_Entries.push_back({h, &owner, &owner.Owner(), id, false, false});
    Resume(s_Entries.size() - 1);
    return {id};
}

void RoutineScheduler::Resume(std::size_t i) {
    Routine::Handle leaf = Leaf(s_Entries[i].Root);
    leaf.promise().Wait = {};
    s_Entries[i].Running = true;
    ++s_Depth;
    leaf.resume(); // may start routines, growing s_Entries: index again afterwards
    --s_Depth;
    Entry& e = s_Entries[i];
    e.Running = false;
    if (e.Stopped || e.Root.done()) Kill(e);
}

void RoutineScheduler::Kill(Entry& e) {
    e.Stopped = true;
    if (e.Running) return; // freed by Resume once it has suspended
    s_Holes = true;
    // Root is emptied before the frame goes, so a stop made by a destructor skips this entry and
    // can't free it twice.
    if (Routine::Handle h = std::exchange(e.Root, {})) h.destroy(); // e may move from here on
    if (s_Depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(s_Entries, [](const Entry& e) { return !e.Root; });
    s_Holes = false;
}

template <class P> void RoutineScheduler::StopWhere(P&& pred) {
    // Freeing a frame may stop other routines: keep the list in place meanwhile.
    ++s_Depth;
    // The size is read anew each round, so entries added meanwhile are tested too.
    for (std::size_t i = 0; i < s_Entries.size(); ++i)
        if (s_Entries[i].Root && pred(s_Entries[i])) Kill(s_Entries[i]);
    if (--s_Depth == 0 && s_Holes) Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    StopWhere([&](const Entry& e) { return e.Id == id.Value; });
}

void RoutineScheduler::StopAll(const Component& owner) {
    StopWhere([&](const Entry& e) { return e.Owner == &owner; });
}

void RoutineScheduler::StopAll(const GameObject& owner) {
    StopWhere([&](const Entry& e) { return e.Object == &owner; });
}

bool RoutineScheduler::IsRunning(RoutineId id) {
    for (auto& e : s_Entries)
        if (e.Id == id.Value) return e.Root && !e.Stopped;
    return false;
}

std::size_t RoutineScheduler::Count() {
    std::size_t n = 0;
    for (auto& e : s_Entries)
        n += e.Root && !e.Stopped;
    return n;
}

void RoutineScheduler::RunPass() {
    ++s_Depth;
    const std::size_t n = s_Entries.size(); // routines started during the pass wait for the next
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = s_Entries[i];
        if (!e.Root || e.Stopped) continue;
        if (Due(Leaf(e.Root).promise().Wait, false)) Resume(i);
    }
    if (--s_Depth == 0 && s_Holes) Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    ++s_Depth;
    const std::size_t n = s_Entries.size();
    // Same walk as RunPass, but only end-of-frame waits are due here; one that begins during this
    // pass waits for the next.
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = s_Entries[i];
        if (!e.Root || e.Stopped) continue;
        if (Due(Leaf(e.Root).promise().Wait, true)) Resume(i);
    }
    if (--s_Depth == 0 && s_Holes) Compact();
}

void RoutineScheduler::Clear() {
    // Frames are freed after the list is emptied: a frame's destructors may stop others.
    std::vector<Entry> entries;
    entries.swap(s_Entries);
    for (auto& e : entries)
        if (e.Root) e.Root.destroy();
    // s_NextId runs on, so an old id can't match a routine started later.
    s_Holes = false;
}

} // namespace zv
