#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace zv {

// What the innermost coroutine of a step routine waits for.
enum class RoutineWaitKind : std::uint8_t { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Operation };

struct RoutineWait {
    RoutineWaitKind Kind = RoutineWaitKind::None;
    std::uint64_t Frame = 0; // frame it began waiting in
    double Until = 0;        // clock value to reach
    const void* Op = nullptr;
    bool (*OpDone)(const void*) = nullptr;
};

// A step routine: a C++20 coroutine that the engine resumes on the main thread.
//   Routine Blink(...) { co_await NextFrame(); co_await WaitForSeconds(0.5f); ... }
// Start it with Component::StartRoutine. Inside, `co_await` on another Routine runs it
// as a nested step (the caller goes on once it has finished), and on anything with
// IsDone() (or a shared_ptr to it) waits until that reports done.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    template <class Op> struct OperationAwaiter {
        Op Held; // keeps a shared_ptr operation alive while waited on
        const void* Target;
        bool (*Done)(const void*);
        bool await_ready() { return Done(Target); }
        void await_suspend(Handle h) {
            auto& w = h.promise().Wait;
            w = {};
            w.Kind = RoutineWaitKind::Operation;
            w.Op = Target;
            w.OpDone = Done;
        }
        void await_resume() {}
    };

    struct NestedAwaiter {
        Handle Child;
        bool await_ready() { return !Child || Child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) {
            Child.promise().Parent = parent;
            parent.promise().Child = Child;
            return Child; // the nested routine runs now, up to its first wait
        }
        void await_resume() {}
    };

    struct promise_type {
        RoutineWait Wait;
        Handle Parent;
        Handle Child;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Our own wait objects pass through; routines nest; operations are polled.
        template <class T> decltype(auto) await_transform(T&& t) {
            using D = std::remove_cvref_t<T>;
            if constexpr (std::is_same_v<D, Routine>) {
                return NestedAwaiter{t.m_Handle};
            } else if constexpr (requires(const D& d) { d.IsDone(); }) {
                return OperationAwaiter<int>{
                    0, &t, [](const void* p) { return static_cast<const D*>(p)->IsDone(); }};
            } else if constexpr (requires(const D& d) {
                                     d->IsDone();
                                     d.get();
                                 }) {
                using E = std::remove_cvref_t<decltype(*t)>;
                const void* target = t.get();
                return OperationAwaiter<D>{std::forward<T>(t), target,
                                           [](const void* p) { return static_cast<const E*>(p)->IsDone(); }};
            } else {
                return std::forward<T>(t);
            }
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_Handle) m_Handle.destroy();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (m_Handle) m_Handle.destroy();
    }

    bool Valid() const { return bool(m_Handle); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    Handle m_Handle;
};

// Resume in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resume in this frame's end-of-frame pass (after drawing).
struct EndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resume once `Seconds` of scaled time have passed (stands still at time scale 0).
// A wait object may be kept and awaited again; each await counts from its own start.
struct WaitForSeconds {
    float Seconds = 0;
    explicit WaitForSeconds(float s) : Seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resume once `Seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float Seconds = 0;
    explicit WaitForSecondsRealtime(float s) : Seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

} // namespace zv
