// A whole 20-wave run of the rules over the game's content, from the run set-up to the last
// wave, with every rest phase's shopping, level-ups and stored snapshot. The goal is well under
// a second per run. The content is read once, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/rules-run/RulesRun.h"

namespace {

void BM_WholeRunOfTwentyWaves(benchmark::State& state) {
    zv::Log::SetConsole(false);
    if (const std::string error = RulesRun::LoadContent(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    RulesRun::Options options;
    options.Seed = 7;
    options.Waves = 20;
    options.ResumeAfter = static_cast<int>(state.range(0));
    std::uint64_t seed = 7;
    for (auto _ : state) {
        options.Seed = seed++;
        RulesRun run(options);
        std::vector<RulesRun::WaveLine> lines;
        const std::string broken = run.Run(lines);
        if (!broken.empty()) {
            state.SkipWithError(broken.c_str());
            break;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    RulesRun::UnloadContent();
}

} // namespace

// 0: uninterrupted; 10: thrown away after wave 10 and resumed from the store file.
BENCHMARK(BM_WholeRunOfTwentyWaves)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
