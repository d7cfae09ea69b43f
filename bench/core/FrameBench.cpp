// One main-loop frame of a busy arena: 2,000 live components with an Update hook,
// 1,000 running timers and 1,000 running tweens. Goal: under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/app/MainLoop.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"

namespace {

// Drifts its object a little every frame, like a projectile or a wandering monster.
struct Mover : zv::Component {
    zv::Vec3 Velocity{1, 0.5f, 0};
    unsigned Hooks() const override { return zv::HookUpdate; }
    void Update() override {
        zv::Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Velocity * zv::Time::DeltaTime());
    }
};

void BM_MainLoopFrame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int timers = static_cast<int>(state.range(1));
    const int tweens = static_cast<int>(state.range(2));
    zv::Log::SetConsole(false);
    zv::Time::Reset();
    zv::ResetObjects();
    zv::MainLoop::Reset();
    zv::Timers::Instance().Clear();
    zv::Tweens::Instance().Clear();

    // A few components per object, as game objects carry them.
    for (int i = 0; i < components; i += 4) {
        zv::GameObject* obj = zv::GameObject::Create("Unit");
        for (int k = 0; k < 4 && i + k < components; ++k)
            obj->AddComponent<Mover>();
    }
    long ticks = 0;
    for (int i = 0; i < timers; ++i)
        zv::Timers::Instance().Every(0.5f + 0.001f * float(i), [&ticks] { ++ticks; });
    std::vector<float> values(static_cast<std::size_t>(tweens), 0.0f);
    for (int i = 0; i < tweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        zv::Tweens::Instance()
            .To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.75f + 0.001f * float(i))
            .SetLoops(-1, zv::LoopType::Yoyo);
    }
    zv::MainLoop::Frame(1.0f / 60.0f); // Starts run; steady state from here

    const long long allocationsBefore = AllocationCount();
    for (auto _ : state)
        zv::MainLoop::Frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        double(AllocationCount() - allocationsBefore) / double(state.iterations());

    // Wall seconds per frame, printed with its SI prefix (e.g. 44u = 44 microseconds).
    state.counters["per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    benchmark::DoNotOptimize(ticks);
    benchmark::DoNotOptimize(values.data());
    zv::ResetObjects();
    zv::Timers::Instance().Clear();
    zv::Tweens::Instance().Clear();
}

BENCHMARK(BM_MainLoopFrame)->Args({2000, 1000, 1000})->Unit(benchmark::kMicrosecond);

} // namespace
