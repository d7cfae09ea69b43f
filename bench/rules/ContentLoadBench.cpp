// Start-up reads and checks the whole content set before the first menu; it has to stay
// well under a frame budget's worth of waiting (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/rules/content/ContentCheck.h"
#include "game/rules/content/GameData.h"

namespace {

void UseGameContent() {
    zv::Log::SetConsole(false);
    zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
}

// Reading the three databases and both languages' texts, with every check.
void BM_ContentLoadAndCheck(benchmark::State& state) {
    UseGameContent();
    std::size_t faults = 0;
    for (auto _ : state) {
        ContentCheck::Result result = ContentCheck::Run();
        faults = result.Faults.size();
        benchmark::DoNotOptimize(result.Game);
    }
    state.counters["faults"] = static_cast<double>(faults);
}
BENCHMARK(BM_ContentLoadAndCheck)->Unit(benchmark::kMillisecond);

// Only the central database, as a plain first read does it.
void BM_GameDataLoad(benchmark::State& state) {
    UseGameContent();
    for (auto _ : state) {
        SignletonsDataBase<GameData>::SetInstance(nullptr);
        benchmark::DoNotOptimize(SignletonsDataBase<GameData>::Instance());
    }
    SignletonsDataBase<GameData>::SetInstance(nullptr);
}
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMillisecond);

} // namespace
