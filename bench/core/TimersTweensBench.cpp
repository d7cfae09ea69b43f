// One frame of the timer service and the tween manager at arena scale: 1,000 running
// timers and 1,000 running tweens advanced by a 1/60 s frame. Also counts heap
// allocations per frame, which must stay at zero in steady state.
#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Target {
    float Alpha = 0;
    zv::Vec3 Position;
    zv::Vec3 Scale{1, 1, 1};
};

// 1,000 timers: looping regen-style ticks with both callbacks, and long one-shots that a
// run would cancel; all stay alive for the whole benchmark.
void StartTimers(int count, long& fired) {
    auto& timers = zv::Timers::Instance();
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            timers.Start({.Duration = 0.25f + 0.001f * static_cast<float>(i % 100),
                          .Loop = true,
                          .OnComplete = [&fired] { ++fired; },
                          .OnTick = [&fired](float e) { fired += e > 1e9f; }});
        } else {
            timers.After(
                1e6f, [&fired] { ++fired; }, nullptr, i % 4 == 1 ? zv::TimeMode::Scaled : zv::TimeMode::Real);
        }
    }
}

// 1,000 tweens looping for ever: fades, moves and scales, as bobbing pickups and
// spinning icons do.
void StartTweens(std::vector<Target>& targets) {
    auto& tweens = zv::Tweens::Instance();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Target* t = &targets[i];
        switch (i % 3) {
        case 0:
            tweens.Fade([t] { return t->Alpha; }, [t](float a) { t->Alpha = a; }, 1.0f, 0.3f)
                .SetLoops(-1, zv::LoopType::Yoyo);
            break;
        case 1:
            tweens.Move([t] { return t->Position; }, [t](zv::Vec3 p) { t->Position = p; }, {0, 20, 0}, 0.4f)
                .SetRelative()
                .SetEase(zv::Ease::InOutSine)
                .SetLoops(-1, zv::LoopType::Yoyo);
            break;
        default:
            tweens.Scale([t] { return t->Scale; }, [t](zv::Vec3 s) { t->Scale = s; }, 1.3f, 0.9f)
                .SetEase(zv::Ease::OutBack)
                .SetLoops(-1, zv::LoopType::Restart);
            break;
        }
    }
}

void BM_TimersAndTweensFrame(benchmark::State& state) {
    zv::Log::SetConsole(false);
    const int count = static_cast<int>(state.range(0));
    zv::Timers::Instance().Clear();
    zv::Tweens::Instance().Clear();
    long fired = 0;
    std::vector<Target> targets(static_cast<std::size_t>(count));
    StartTimers(count, fired);
    StartTweens(targets);
    // Warm up past every tween's start, so the loop measures the steady state.
    for (int i = 0; i < 120; ++i) {
        zv::Timers::Instance().Update(FRAME, FRAME);
        zv::Tweens::Instance().Update(FRAME, FRAME);
    }
    const long long allocsBefore = AllocationCount();
    for (auto _ : state) {
        zv::Timers::Instance().Update(FRAME, FRAME);
        zv::Tweens::Instance().Update(FRAME, FRAME);
        benchmark::DoNotOptimize(targets.data());
    }
    const long long allocs = AllocationCount() - allocsBefore;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["timers"] = zv::Timers::Instance().Count();
    state.counters["tweens"] = zv::Tweens::Instance().Count();
    benchmark::DoNotOptimize(fired);
    zv::Timers::Instance().Clear();
    zv::Tweens::Instance().Clear();
}
BENCHMARK(BM_TimersAndTweensFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Churn: every frame 20 short timers and 20 short tweens end and 20 of each are made,
// the pattern of hit flashes and pop-ins. Records come from the pools.
void BM_ChurnFrame(benchmark::State& state) {
    zv::Log::SetConsole(false);
    zv::Timers::Instance().Clear();
    zv::Tweens::Instance().Clear();
    std::vector<Target> targets(20);
    long fired = 0;
    auto spawn = [&] {
        for (auto& tg : targets) {
            Target* t = &tg;
            zv::Timers::Instance().After(0.0f, [&fired] { ++fired; });
            zv::Tweens::Instance().Fade([t] { return t->Alpha; }, [t](float a) { t->Alpha = a; }, 1.0f,
                                        0.01f);
        }
    };
    const long long allocsBefore = AllocationCount();
    for (auto _ : state) {
        spawn();
        zv::Timers::Instance().Update(FRAME, FRAME);
        zv::Tweens::Instance().Update(FRAME, FRAME);
    }
    // Making a tween wraps its getter and setter; the records themselves are reused.
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - allocsBefore) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(fired);
    zv::Timers::Instance().Clear();
    zv::Tweens::Instance().Clear();
}
BENCHMARK(BM_ChurnFrame)->Unit(benchmark::kMicrosecond);

} // namespace
