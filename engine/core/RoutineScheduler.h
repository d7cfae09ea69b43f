#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace zv {

class GameObject;

// Every running step routine, in start order. Each is resumed at most once per pass,
// so a routine that waits again is not resumed twice in one pass.
class RoutineScheduler {
public:
    // Runs the routine up to its first wait; keeps it if it has not finished.
    static RoutineId Start(Component& owner, Routine routine);
    // Ends the routine (its coroutine frames are freed, nested ones included). A routine
    // stopped while it runs ends at its next wait.
    static void Stop(RoutineId id);
    static void StopAll(const Component& owner);
    static void StopAll(const GameObject& owner);
    static bool IsRunning(RoutineId id);
    static std::size_t Count();

    // Routine pass: resumes routines whose frame, scaled or real wait is over, or whose
    // awaited operation is done.
    static void RunPass();
    // End-of-frame pass: resumes routines that wait for the end of the frame.
    static void RunEndOfFrame();
    static void Clear();

private:
    struct Entry {
        Routine::Handle Root;
        const Component* Owner;
        const GameObject* Object;
        std::uint64_t Id;
        bool Running;
        bool Stopped;
    };
    static void Resume(std::size_t i);
    static void Kill(Entry& e);
    static void Compact();
    template <class P> static void StopWhere(P&& pred);

    static std::vector<Entry> s_Entries;
    static std::uint64_t s_NextId;
    static int s_Depth;
    static bool s_Holes;
};

} // namespace zv
