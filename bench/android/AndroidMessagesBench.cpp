// 10,000 messages from the Java side sent and delivered in one frame, spread over the
// receivers of a full advert set-up. Goal: at most 10 ms per batch and no allocation
// per message once the queues have grown.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/android/AndroidMessages.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {

constexpr int MESSAGES = 10000;

// Object and method names of the lengths the adapters use (longer than the short-string buffer).
constexpr std::array<const char*, 6> OBJECTS = {"CSJRewardADMgr",          "CSJNewInterstitialADMgr",
                                                "GDTFullScreenADMgr",      "MetaAdFullscreenMgr",
                                                "HuaweiInterstitialADMgr", "XMVideoADMgr"};
constexpr std::array<const char*, 6> METHODS = {
    "TTADLoadOk", "TTNewInterADVideoComplete", "OnADLoadFail", "OnADClicked", "TTADVideoClose", "OnADShow"};

void BM_DeliverMessages(benchmark::State& state) {
    zv::Log::SetConsole(false);
    zv::Time::Reset();
    zv::AndroidMessages::Reset();

    long long received = 0;
    std::size_t textBytes = 0;
    std::vector<zv::AndroidMessages::Receiver> receivers;
    // Forty receivers, as many as the adapters, logins and device bridge together.
    for (int r = 0; r < 40; ++r) {
        zv::AndroidMessages::Table table;
        for (const char* m : METHODS)
            table.push_back({m, [&](std::string_view text) {
                                 ++received;
                                 textBytes += text.size();
                             }});
        std::string name = static_cast<std::size_t>(r) < OBJECTS.size() ? OBJECTS[static_cast<std::size_t>(r)]
                                                                        : "Receiver" + std::to_string(r);
        receivers.push_back(zv::AndroidMessages::Register(std::move(name), std::move(table)));
    }
    auto batch = [&] {
        for (std::size_t i = 0; i < static_cast<std::size_t>(MESSAGES); ++i)
            zv::AndroidMessages::Send(OBJECTS[i % OBJECTS.size()], METHODS[(i / 6) % METHODS.size()],
                                      "40001 no fill");
        zv::Time::BeginFrame(1.0f / 60.0f);
        zv::AndroidMessages::Deliver();
    };
    batch(); // warm-up: the queues grow to the traffic

    const long long allocationsBefore = AllocationCount();
    for (auto _ : state)
        batch();
    state.counters["allocs_per_message"] =
        double(AllocationCount() - allocationsBefore) / (double(state.iterations()) * MESSAGES);
    state.counters["per_batch"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (received != static_cast<long long>(state.iterations() + 1) * MESSAGES)
        state.SkipWithError("messages were lost");
    benchmark::DoNotOptimize(textBytes);
    receivers.clear();
    zv::AndroidMessages::Reset();
}

BENCHMARK(BM_DeliverMessages)->Unit(benchmark::kMillisecond);

} // namespace
