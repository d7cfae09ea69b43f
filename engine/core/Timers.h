#pragma once
#include "engine/core/SlotPool.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace zv {

// A value naming one timer. It stays safe to keep and to query after the timer has
// ended or was cancelled: every query then reads "gone" (false / 0). Zero is no timer.
struct TimerHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const TimerHandle&) const = default;
};

// What a timer is made of; Start() takes it whole.
struct TimerDesc {
    float Duration = 0; // seconds (one period for a looping timer)
    bool Loop = false;  // restart after each completion until cancelled
    TimeMode Mode = TimeMode::Scaled;
    const void* Owner = nullptr; // CancelAll(owner) ends every timer carrying it
    std::function<void()> OnComplete;
    // Each update the timer advances, with the seconds elapsed in the current period.
    std::function<void(float elapsed)> OnTick;
};

// The timer service: one-shot and looping countdowns on scaled or real time.
//
// Each Update advances every running timer by its clock's frame time; a timer whose clock
// did not advance (scaled timers at time scale 0) is left alone and gets no tick.
// On completion the timer gets a last tick at the full duration (remaining 0), then its
// completion. However large the step, no completion is skipped: a looping timer fires
// once per period passed and keeps the overshoot in its next period. A looping timer of
// zero duration fires once per update.
//
// Callbacks may start and cancel timers, themselves included. A timer started during
// Update first advances on the next Update.
//
// Records are pooled: in steady state Update allocates nothing; Start assigns the two
// callbacks and allocates only when they do not fit std::function's small buffer.
class Timers {
public:
    static Timers& Instance();

    TimerHandle Start(TimerDesc desc);
    // Shorthands for the common cases.
    TimerHandle After(float seconds, std::function<void()> onComplete, const void* owner = nullptr,
                      TimeMode mode = TimeMode::Scaled);
    TimerHandle Every(float period, std::function<void()> onComplete, const void* owner = nullptr,
                      TimeMode mode = TimeMode::Scaled);

    // Ends the timer without completing it; false when it was not running.
    bool Cancel(TimerHandle h);
    // Cancels every timer carrying the owner; returns how many. A null owner matches nothing.
    int CancelAll(const void* owner);

    // True while the timer exists and was neither cancelled nor completed (a looping
    // timer stays active across its completions).
    bool IsActive(TimerHandle h) const;
    // Seconds elapsed in the current period; 0 for a timer that is gone.
    float Elapsed(TimerHandle h) const;
    // Seconds left in the current period; 0 for a timer that is gone.
    float Remaining(TimerHandle h) const;
    // Remaining fraction of the period, 1 at the start down to 0; 0 for a timer that is gone.
    float Ratio(TimerHandle h) const;
    // Completed fraction of the period, 0 up to 1; 0 for a timer that is gone.
    float Progress(TimerHandle h) const;
    float Duration(TimerHandle h) const;

    // Once per frame, from the main loop. Cost: one pass over the running timers.
    void Update(float scaledDt, float unscaledDt);

    // Running timers.
    int Count() const { return m_LiveCount; }
    // Drops every timer without calling anything (tests, process reset).
    void Clear();

private:
    using State = SlotState;
    struct Record {
        std::uint64_t Id = 0;
        std::uint32_t Generation = 0;
        State St = State::Free;
        bool Loop = false;
        TimeMode Mode = TimeMode::Scaled;
        float Duration = 0;
        float Elapsed = 0;
        const void* Owner = nullptr;
        std::function<void()> OnComplete;
        std::function<void(float)> OnTick;
    };

    Record* Find(TimerHandle h);
    const Record* Find(TimerHandle h) const;
    void Advance(std::uint32_t slot, float dt);
    void Kill(Record& r);
    // Lets go of an ended record's callbacks before its slot is reused.
    static void Release(Record& r);
    void Compact();

    // Records stay in place while callbacks start new timers; slots are recycled only
    // between updates. The order is the start order.
    SlotPool<Record> m_Pool;
    int m_LiveCount = 0;
    int m_UpdateDepth = 0;
    bool m_HasDead = false;
};

} // namespace zv
