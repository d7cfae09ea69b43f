// Stat reads sit on every hit, shot and frame of every participant; a run's reset
// happens at every run start and retry. Each benchmark reports heap allocations
// per iteration next to its time.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"

#include "bench/support/AllocationCounter.h"

namespace {

// A local participant with gains, temporary and linked values on the stats read.
struct Participant {
    Participant() {
        zv::Log::SetConsole(false);
        PlayerManager::Instance()->ClearPlayer();
        info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        run = info->RunData.get();
        run->Reset(false);
        run->UpdateEffectValue(EffectKey::stat_armor, 7);
        run->UpdateEffectValue(EffectKey::gain_stat_armor, 25);
        run->UpdateEffectValue(EffectKey::stat_percent_damage, 15);
        run->mTempStats.AddStat(EffectKey::stat_speed, 4);
        link.Key = "stat_range";
        link.value = 1;
        link.StatScaled = "materials";
        link.NumberStatScaled = 10;
        run->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links)->push_back(&link);
        run->mLinkedStats.Reset();
    }
    ~Participant() { PlayerManager::Instance()->ClearPlayer(); }

    GainStatForEveryStatEffect link;
    UserInfo* info = nullptr;
    RunData* run = nullptr;
};

// Base stats with and without gains and layers, a rule value outside both layers, and a
// layered rule value.
constexpr EffectKey MIX[] = {EffectKey::stat_armor,   EffectKey::stat_percent_damage, EffectKey::stat_speed,
                             EffectKey::stat_range,   EffectKey::stat_dodge,          EffectKey::xp_gain,
                             EffectKey::enemy_health, EffectKey::explosion_damage};

void BM_GetAllStatById(benchmark::State& state) {
    Participant p;
    std::size_t i = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.run->GetAllStat(MIX[i]));
        i = (i + 1) % std::size(MIX);
    }
    state.counters["allocs/read"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetAllStatById);

// The entry point for keys that arrive as text (content, snapshots): one hash per read.
void BM_GetAllStatByName(benchmark::State& state) {
    Participant p;
    const std::string_view names[] = {"stat_armor",   "stat_percent_damage", "stat_speed",
                                      "stat_range",   "stat_dodge",          "xp_gain",
                                      "enemy_health", "explosion_damage"};
    std::size_t i = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.run->GetAllStat(names[i]));
        i = (i + 1) % std::size(names);
    }
    state.counters["allocs/read"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetAllStatByName);

void BM_ResetRun(benchmark::State& state) {
    Participant p;
    const long long before = AllocationCount();
    for (auto _ : state) {
        p.run->Reset(false);
        benchmark::DoNotOptimize(p.run->Gold);
    }
    state.counters["allocs/reset"] = benchmark::Counter(static_cast<double>(AllocationCount() - before),
                                                        benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResetRun);

} // namespace
