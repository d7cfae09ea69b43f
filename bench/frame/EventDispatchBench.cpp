/*
 * Times the dispatch of an event to ten listeners and fails the benchmark if the dispatches
 * allocate. Each benchmark checks that the allocation counter responds, subscribes ten lambdas
 * that add to a local sum, then reads the counter before and after every batch of 1,000
 * dispatches. The listeners outlive the timed loop and are removed before the sum they capture
 * goes out of scope.
 */
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "game/frame/EventHelper.h"

namespace {

// True when the counting operator new is the one in use.
bool CounterIsLive() {
    const long long before = AllocationCount();
    int* probe = new int(1);
    // Lets the pointer escape; otherwise the compiler may drop the new and delete pair, and a
    // working counter would look dead.
    benchmark::DoNotOptimize(probe);
    delete probe;
    return AllocationCount() > before;
}

// 1,000 dispatches per iteration, each to 10 listeners.
void BM_DispatchToTenListeners(benchmark::State& state) {
    if (!CounterIsLive()) state.SkipWithError("the allocation counter is not in use");
    long long received = 0;
    zv::Subscription subs[10];
    for (auto& s : subs)
        s = EventHelper::onGoldChanged.Add([&received](int gold) { received += gold; });

    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        // The values 0 to 999 add up to 499,500, so ten listeners add 4,995,000 to the sum per
        // iteration.
        for (int i = 0; i < 1000; ++i)
            EventHelper::DispatchOnGoldChanged(i);
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(received);
    }
    for (auto& s : subs)
        EventHelper::onGoldChanged.Remove(s);

    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["allocs_per_dispatch"] = benchmark::Counter(
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * 1000.0));
    // Tests the raw total, since one allocation among millions of dispatches would round to
    // nothing in the average.
    if (allocations != 0) state.SkipWithError("a dispatch allocated");
}
BENCHMARK(BM_DispatchToTenListeners);

// The same with a stat event that carries a run, a stat name and a value.
void BM_DispatchStatUpdatedToTenListeners(benchmark::State& state) {
    if (!CounterIsLive()) state.SkipWithError("the allocation counter is not in use");
    long long received = 0;
    zv::Subscription subs[10];
    for (auto& s : subs)
        s = EventHelper::onStatUpdated.Add([&received](RunData*, std::string_view stat, int v) {
            // Reads both the name and the value, so each call adds 11 for "stat_max_hp" plus v.
            received += v + static_cast<long long>(stat.size());
        });

    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        for (int i = 0; i < 1000; ++i)
            EventHelper::DispatchOnStatUpdated(nullptr, "stat_max_hp", i);
        allocations += AllocationCount() - before;
        benchmark::DoNotOptimize(received);
    }
    for (auto& s : subs)
        EventHelper::onStatUpdated.Remove(s);

    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["allocs_per_dispatch"] = benchmark::Counter(
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * 1000.0));
    if (allocations != 0) state.SkipWithError("a dispatch allocated");
}
BENCHMARK(BM_DispatchStatUpdatedToTenListeners);

} // namespace
