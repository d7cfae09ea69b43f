// The rest-phase hub saves the run snapshot after every purchase, reroll and recycle, so one
// save (XML text plus the store's durable write) has to stay well below a frame: goal 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/frame/GameSave.h"
#include "game/frame/SaveManager.h"

namespace {

// A late-run snapshot: a full table of integer effects, six weapons, a long item list.
GameSave FullSnapshot() {
    GameSave g;
    g.NumberofWaves = 20;
    g.GameWave = 18;
    g.DifficultyID = 5;
    g.Gold = 1234;
    g.BonusGold = 56;
    g.CurrentLevel = 31;
    g.CurrentXp = 1.0f / 3.0f;
    g.ElitesSpawn = {"10#1#2031", "14#2#0", "17#1#2044"};
    g.Weapons = {4, 4, 11, 12, 19, 19};
    for (int i = 0; i < 60; ++i)
        g.Items.push_back(i % 37);
    for (int i = 0; i < 133; ++i)
        g.Effects.emplace_back("stat_effect_key_" + std::to_string(i), i * 7 - 100);
    for (int i = 0; i < 6; ++i)
        g.StatsNextWave.emplace_back("stat_armor", 1);
    for (int i = 0; i < 31; ++i)
        g.LevelUpItems.push_back(i % 40);
    g.LockedShopItems = {{0, 5, 18}, {1, 12, 17}};
    g.ShopItems = {{0, 5, 18, false}, {1, 12, 17, true}, {1, 3, 18, false}, {0, 7, 18, true}};
    g.BoxItems = {31, 8, 15, 2};
    g.UpgradeCards = {14, 2, 40, 7};
    g.UpgradesToProcess = std::vector<int>{30, 31};
    g.GameCombatTime = 2893.7f;
    return g;
}

void BM_SerializeSnapshot(benchmark::State& state) {
    const GameSave g = FullSnapshot();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = SaveManager::Serialize(g);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeSnapshot)->Unit(benchmark::kMicrosecond);

// Serialise and store, on a real store file, as the hub does.
void BM_SaveSnapshotToStoreFile(benchmark::State& state) {
    zv::Log::SetConsole(false);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv_bench_persist_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1); // keep the default store out of the home folder
    zv::Store::Instance().Open(dir / "settings.db");
    SaveManager keeper;
    GameSave g = FullSnapshot();
    for (auto _ : state) {
        ++g.Gold; // a purchase changed something
        keeper.SaveGameData(&g);
    }
    if (!zv::Store::Instance().IsPersistent()) state.SkipWithError("the store did not open its file");
    zv::Store::Instance().OpenInMemory();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveSnapshotToStoreFile)->Unit(benchmark::kMicrosecond);

} // namespace
