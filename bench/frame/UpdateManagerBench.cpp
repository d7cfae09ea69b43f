// The update dispatcher's per-frame pass over 100 ticked components, the way the
// game's managers are ticked. Goal: no allocation per dispatch.
#include <benchmark/benchmark.h>

#include "engine/core/FramePasses.h"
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
    void OnFixedUpdate() override { ++*Ticks; }
};

void BM_DispatcherPass(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    zv::Log::SetConsole(false);
    zv::Time::Reset();
    zv::ResetObjects();

    long ticks = 0;
    for (int i = 0; i < components; ++i)
        zv::GameObject::Create("Manager")->AddComponent<Ticked>()->Ticks = &ticks;
    zv::Time::BeginFrame(1.0f / 60.0f);
    zv::RunStartPass(); // the dispatcher starts; steady state from here

    // One engine update pass: the dispatcher is the only component the engine ticks,
    // and it walks its per-frame list.
    const long long allocationsBefore = AllocationCount();
    for (auto _ : state)
        zv::RunUpdatePass();
    state.counters["allocs_per_pass"] =
        double(AllocationCount() - allocationsBefore) / double(state.iterations());
    state.counters["per_pass"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (ticks != long(state.iterations()) * components) state.SkipWithError("a component missed a tick");
    zv::ResetObjects();
}

BENCHMARK(BM_DispatcherPass)->Arg(100)->Unit(benchmark::kNanosecond);

} // namespace
