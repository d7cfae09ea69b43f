// The combat effects of a crowded wave: 300 hits a frame reach the effect pool (sparks, with
// a flash for most of them) and 20 boosts and coin glints, for 600 frames of 1/60 s with the
// game's own effect templates. The pool caps what plays, so most hits find it full; stopped
// effects go back to their queues every frame. Reports the time per hit and the heap
// allocations per frame once warm, which must be 0.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/effects/EffectPoolManager.h"

#include "bench/support/AllocationCounter.h"

namespace {

constexpr int HITS = 300;
constexpr int OTHERS = 20;
constexpr int FRAMES = 600;
constexpr float FRAME_TIME = 1.0f / 60.0f;

struct Wave {
    Wave() {
        zv::Log::SetConsole(false);
        zv::ResetEngine();
        zv::Random::Global().Seed(144);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        ArenaHooks::Instance().CreateCacheScene = [](std::string_view name) {
            return zv::SceneManager::CreateScene(std::string(name));
        };
        Pool = EffectPoolManager::Create();
        Pool->SetCleanUpState(false);
    }
    ~Wave() {
        ArenaHooks::Instance().Clear();
        zv::ResetEngine();
    }

    void Frame(int f) {
        zv::Random& random = zv::Random::Global();
        for (int i = 0; i < HITS; ++i) {
            const zv::Vec2 at{random.Range(-900.0f, 900.0f), random.Range(-900.0f, 900.0f)};
            Pool->PlayHitParticles(at, {1, 0}, 0.8f);
        }
        for (int i = 0; i < OTHERS; ++i) {
            const zv::Vec2 at{static_cast<float>(i * 40 - 400), static_cast<float>(f % 50)};
            if (i % 2)
                Pool->OnGoldPickedUp(at);
            else
                Pool->PlayBoostParticles(at, Pool->StatsBoostParticles);
        }
        zv::MainLoop::Frame(FRAME_TIME);
    }

    EffectPoolManager* Pool = nullptr;
};

void BM_EffectPoolOfACrowdedWave(benchmark::State& state) {
    Wave wave;
    // Warm-up: the flashes made, every queue at the size it needs.
    for (int f = 0; f < 120; ++f)
        wave.Frame(f);
    long long allocs = 0;
    long long frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < FRAMES; ++f) {
            const long long before = AllocationCount();
            wave.Frame(f);
            allocs += AllocationCount() - before;
            ++frames;
        }
    }
    state.counters["ns/hit"] = benchmark::Counter(static_cast<double>(frames * HITS),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_EffectPoolOfACrowdedWave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
