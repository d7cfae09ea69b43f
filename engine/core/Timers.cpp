/*
 * Runs one-shot and looping countdowns, held as pooled records, and calls their callbacks as time
 * passes. Start fills a record and hands back its id; cancelling and queries look the record up by
 * that id, so a handle to an ended timer finds nothing. Update walks the records in start order
 * and passes the live ones whose clock moved to Advance, which does the ticks and completions.
 * Ending a timer only marks its record dead. Compact frees the slots later, never during the walk,
 * which reads the order by index.
 */
#include "engine/core/Timers.h"

#include "engine/core/Log.h"

#include <cmath>
#include <utility>

namespace zv {

namespace {

// NaN, infinite and negative durations become 0: a one-shot timer then completes on its first
// advance and a looping one fires once per update.
float SafeDuration(float d) {
    return std::isfinite(d) && d > 0 ? d : 0.0f;
}

} // namespace

Timers& Timers::Instance() {
    static Timers timers;
    return timers;
}

TimerHandle Timers::Start(TimerDesc desc) {
    // Ended timers are recycled between updates; outside one, reuse them before growing.
    if (!m_Pool.HasFree() && m_HasDead && m_UpdateDepth == 0) Compact();
    Record& r = m_Pool[m_Pool.Acquire()];
    // A recycled record still holds the last timer's loop flag, mode and times, since Release
    // clears only callbacks and owner, so every field is set here.
    r.Loop = desc.Loop;
    r.Mode = desc.Mode;
    r.Duration = SafeDuration(desc.Duration);
    r.Elapsed = 0;
    r.Owner = desc.Owner;
    r.OnComplete = std::move(desc.OnComplete);
    r.OnTick = std::move(desc.OnTick);
    ++m_LiveCount;
    return TimerHandle{r.Id};
}

TimerHandle Timers::After(float seconds, std::function<void()> onComplete, const void* owner, TimeMode mode) {
    return Start({.Duration = seconds,
                  .Loop = false,
                  .Mode = mode,
                  .Owner = owner,
                  .OnComplete = std::move(onComplete),
                  .OnTick = {}});
}

TimerHandle Timers::Every(float period, std::function<void()> onComplete, const void* owner, TimeMode mode) {
    return Start({.Duration = period,
                  .Loop = true,
                  .Mode = mode,
                  .Owner = owner,
                  .OnComplete = std::move(onComplete),
                  .OnTick = {}});
}

Timers::Record* Timers::Find(TimerHandle h) {
    return m_Pool.Find(h.Id);
}

const Timers::Record* Timers::Find(TimerHandle h) const {
    return const_cast<Timers*>(this)->Find(h);
}

void Timers::Kill(Record& r) {
    // The callbacks stay until the slot is recycled (at the end of the next update): one
    // of them may be running now.
    r.St = State::Dead;
    // Callers must pass a live record, or the count would drop twice for one timer.
    --m_LiveCount;
    m_HasDead = true;
}

bool Timers::Cancel(TimerHandle h) {
    Record* r = Find(h);
    if (!r) return false;
    Kill(*r);
    return true;
}

int Timers::CancelAll(const void* owner) {
    if (!owner) return 0;
    int n = 0;
    // Kill leaves the order untouched, so this walk is valid even from inside a callback.
    for (std::uint32_t slot : m_Pool.Order()) {
        Record& r = m_Pool[slot];
        if (r.St == State::Live && r.Owner == owner) {
            Kill(r);
            ++n;
        }
    }
    return n;
}

bool Timers::IsActive(TimerHandle h) const {
    return Find(h) != nullptr;
}

float Timers::Elapsed(TimerHandle h) const {
    const Record* r = Find(h);
    return r ? r->Elapsed : 0.0f;
}

float Timers::Remaining(TimerHandle h) const {
    const Record* r = Find(h);
    if (!r) return 0.0f;
    const float left = r->Duration - r->Elapsed;
    return left > 0 ? left : 0.0f;
}

float Timers::Ratio(TimerHandle h) const {
    const Record* r = Find(h);
    if (!r) return 0.0f;
    // With no length to divide by, the timer reads as fully run: 0 here, 1 in Progress.
    if (r->Duration <= 0) return 0.0f;
    const float left = 1.0f - r->Elapsed / r->Duration;
    return left > 0 ? left : 0.0f;
}

float Timers::Progress(TimerHandle h) const {
    const Record* r = Find(h);
    if (!r) return 0.0f;
    if (r->Duration <= 0) return 1.0f;
    const float done = r->Elapsed / r->Duration;
    return done < 1 ? done : 1.0f;
}

float Timers::Duration(TimerHandle h) const {
    const Record* r = Find(h);
    return r ? r->Duration : 0.0f;
}

void Timers::Advance(std::uint32_t slot, float dt) {
    // Re-read the record after every callback: the callback may have cancelled it.
    Record& r = m_Pool[slot];
    const std::uint64_t id = r.Id;
    // The reference outlives callbacks that start timers, because the pool's deque does not move
    // its records when it grows.
    auto alive = [&] { return r.St == State::Live && r.Id == id; };

    r.Elapsed += dt;
    if (r.Elapsed < r.Duration) {
        if (r.OnTick) r.OnTick(r.Elapsed);
        return;
    }
    if (!r.Loop) {
        r.Elapsed = r.Duration;
        if (r.OnTick) r.OnTick(r.Elapsed);
        if (!alive()) return;
        // Ended before the completion call, so inside it IsActive is already false and the handle
        // can no longer be cancelled.
        Kill(r);
        if (r.OnComplete) r.OnComplete();
        return;
    }
    // Looping: one completion per period passed, the overshoot carried into the next.
    if (r.Duration <= 0) {
        r.Elapsed = 0;
        if (r.OnTick) r.OnTick(0.0f);
        if (alive() && r.OnComplete) r.OnComplete();
        return;
    }
    // With a duration of 0.5 and 1.25 elapsed, periods is 2 and carry 0.25: two completions, then
    // a tick at 0.25.
    const double periods = std::floor(static_cast<double>(r.Elapsed) / r.Duration);
    float carry = static_cast<float>(static_cast<double>(r.Elapsed) - periods * r.Duration);
    // Rounding can push the remainder just outside the period; it then starts from 0.
    if (carry < 0 || carry >= r.Duration) carry = 0;
    for (double i = 0; i < periods; ++i) {
        r.Elapsed = r.Duration;
        if (r.OnTick) r.OnTick(r.Elapsed);
        if (!alive()) return;
        // Back to 0 first, so a completion that queries its own timer sees a fresh period.
        r.Elapsed = 0;
        if (r.OnComplete) r.OnComplete();
        if (!alive()) return;
    }
    r.Elapsed = carry;
    if (carry > 0 && r.OnTick) r.OnTick(carry);
}

void Timers::Update(float scaledDt, float unscaledDt) {
    if (m_UpdateDepth > 0) {
        Log::Warning("Timers::Update called from a timer callback; ignored");
        return;
    }
    ++m_UpdateDepth;
    // Timers started by callbacks land past n and wait for the next update.
    const std::size_t n = m_Pool.Order().size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t slot = m_Pool.Order()[i];
        if (m_Pool[slot].St != State::Live) continue;
        const float dt = m_Pool[slot].Mode == TimeMode::Real ? unscaledDt : scaledDt;
        // Written as a negation so that a NaN step is skipped too.
        if (!(dt > 0)) continue;
        Advance(slot, dt);
    }
    --m_UpdateDepth;
    if (m_HasDead) Compact();
}

void Timers::Release(Record& r) {
    r.OnComplete = nullptr;
    r.OnTick = nullptr;
    r.Owner = nullptr;
}

void Timers::Compact() {
    m_Pool.Compact(Release);
    m_HasDead = false;
}

void Timers::Clear() {
    if (m_UpdateDepth > 0) {
        // Callbacks are running: end everything now, recycle after the update.
        for (std::uint32_t slot : m_Pool.Order())
            if (m_Pool[slot].St == State::Live) Kill(m_Pool[slot]);
        return;
    }
    // Generations survive so handles from before the clear never match a new timer.
    m_Pool.FreeAll(Release);
    // FreeAll bypasses Kill, so the count is reset by hand.
    m_LiveCount = 0;
    m_HasDead = false;
}

} // namespace zv
