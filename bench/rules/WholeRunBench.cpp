// A whole 20-wave run of the rules over the game's content, from the run set-up to the last
// wave, with every rest phase's shopping, level-ups and stored snapshot. The goal is well under
// a second per run. The content is read once, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/rules/run/RunData.h"
#include "tools/rules-run/RulesRun.h"

namespace {

// The game's content for the rules' run, quietly; false (the benchmark skipped with the
// reason) when it does not load.
bool LoadGameContent(benchmark::State& state) {
    zv::Log::SetConsole(false);
    const std::string error = RulesRun::LoadContent(std::filesystem::path(ZV_SOURCE_DIR) / "content");
    if (!error.empty()) state.SkipWithError(error.c_str());
    return error.empty();
}

void BM_WholeRunOfTwentyWaves(benchmark::State& state) {
    if (!LoadGameContent(state)) return;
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

// Resuming the largest snapshot a run may store: every weapon slot filled and n items. The
// weapons are bounded by the slots and every owned card's passes are linear, so the time grows
// with n, never with its square (goal: 4096 items well under 100 ms).
void BM_ResumeSnapshotWithManyItems(benchmark::State& state) {
    if (!LoadGameContent(state)) return;
    RulesRun::Options options;
    options.Waves = 20;
    RulesRun run(options);
    RulesRun::WaveLine line;
    if (!run.Start().empty() || !run.PlayWave(line).empty()) {
        state.SkipWithError("the run does not start");
        return;
    }
    GameSave save = run.Snapshot();
    save.Weapons.assign(6, save.Weapons.empty() ? 0 : save.Weapons.front());
    // Items without a Unique or limited rule, over and over.
    save.Items.clear();
    for (int i = 0; save.Items.size() < static_cast<std::size_t>(state.range(0)); i = (i + 1) % 10)
        save.Items.push_back(i);
    for (auto _ : state)
        if (!run.Participant()->ResumeFromState(save)) {
            state.SkipWithError("the snapshot is refused");
            break;
        }
    state.SetComplexityN(state.range(0));
    RulesRun::UnloadContent();
}

} // namespace

BENCHMARK(BM_ResumeSnapshotWithManyItems)
    ->RangeMultiplier(4)
    ->Range(256, 4096)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// 0: uninterrupted; 10: thrown away after wave 10 and resumed from the store file.
BENCHMARK(BM_WholeRunOfTwentyWaves)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
