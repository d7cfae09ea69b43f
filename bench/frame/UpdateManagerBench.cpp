// Whole frames of the main loop whose only ticked work is the update dispatcher's pass
// over 100 components, the way the game's managers are ticked. Goal: no allocation per
// frame.
#include <benchmark/benchmark.h>

#include "engine/app/MainLoop.h"
#include "engine/core/EngineReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/frame/UpdatableBase.h"
#include "game/frame/UpdateManager.h"

#include "bench/support/AllocationCounter.h"

namespace {

struct Ticked : UpdatableBase {
    long* Ticks = nullptr;
    void OnUpdate() override { ++*Ticks; }
};

void BM_DispatcherPass(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    zv::Log::SetConsole(false);
    zv::ResetEngine();

    long ticks = 0;
    for (int i = 0; i < components; ++i)
        zv::GameObject::Create("Manager")->AddComponent<Ticked>()->Ticks = &ticks;
    zv::MainLoop::Frame(1.0f / 60.0f); // the dispatcher starts; steady state from here
    ticks = 0;

    const long long allocationsBefore = AllocationCount();
    for (auto _ : state)
        zv::MainLoop::Frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        double(AllocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["per_frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (ticks != long(state.iterations()) * components) state.SkipWithError("a component missed a tick");
    zv::ResetEngine();
}

BENCHMARK(BM_DispatcherPass)->Arg(100)->Unit(benchmark::kNanosecond);

} // namespace
