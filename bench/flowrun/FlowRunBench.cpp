// The Single whole run, headless and without drawing or frame pacing: the game scene as the
// set-up page opens it (the HUD, the run flow, the content's arena, monsters and loot), the
// first character with its first ranged weapon on a difficulty of W waves of S seconds, played by the
// scripted pilot of the whole-run tests (kiting, collecting), each rest phase taking its
// level-ups and going straight through the passage. The player's health is raised so that
// the run lasts its waves: what is measured is the simulation, not the play.
//
//   bench_flow_run [--waves 3] [--wave-seconds 20] [--seed 29] [--difficulty D]
//
// With --difficulty the run is the content's difficulty D as authored (its waves, their
// lengths and its map) in place of the W x S one.
//
// Prints, for the whole run and for each wave's fight: simulated seconds per wall second,
// frame-time p50, p95, p99 and max in milliseconds, and the peak units, projectiles in flight
// and pickups lying; then the heap allocations per fighting frame, the same over the steady
// fighting frames (those that made no object from a template: no pool grew) and their share,
// and the runs of the interface's layout per fighting frame. Exits with 1 when the run does
// not reach its end.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/SingleRun.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/service/MainService.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/ui/startup/GameScenes.h"
#include "tests/e2e/flowrun/RunPilot.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Span {
    explicit Span(std::string name) : Name(std::move(name)) {}
    std::string Name;
    double Simulated = 0, Wall = 0;
    std::vector<double> FrameMs;
    int PeakUnits = 0;
    std::size_t PeakProjectiles = 0, PeakPickups = 0;
    long long Allocations = 0;
    long long Frames = 0;
    // The fighting frames that made no object from a template (no pool grew), and theirs.
    long long SteadyAllocations = 0;
    long long SteadyFrames = 0;
    // Runs of the interface's layout groups and fitters in the fighting frames.
    long long LayoutRuns = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    return v[i];
}

double PerFrame(long long n, long long frames) {
    return frames > 0 ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
}

void Print(const Span& s) {
    std::printf(
        "%-7s %8.1f %8.3f %9.1f | %7.3f %7.3f %7.3f %7.3f | %6d %6zu %6zu | %8.3f %8.3f %7.1f%% | %8.3f\n",
        s.Name.c_str(), s.Simulated, s.Wall, s.Wall > 0 ? s.Simulated / s.Wall : 0.0,
        Percentile(s.FrameMs, 0.5), Percentile(s.FrameMs, 0.95), Percentile(s.FrameMs, 0.99),
        Percentile(s.FrameMs, 1.0), s.PeakUnits, s.PeakProjectiles, s.PeakPickups,
        PerFrame(s.Allocations, s.Frames), PerFrame(s.SteadyAllocations, s.SteadyFrames),
        100.0 * PerFrame(s.SteadyFrames, s.Frames), PerFrame(s.LayoutRuns, s.Frames));
}

// One frame, timed into each span given.
void TimedFrame(std::initializer_list<Span*> spans, bool fighting) {
    const long long allocs = AllocationCount();
    const std::uint64_t instances = zv::Prefabs::InstantiatedCount();
    const std::uint64_t layouts = zv::UiSystem::LayoutRuns();
    const auto t0 = Clock::now();
    const float before = zv::Time::TimeSinceStart();
    zv::MainLoop::Frame(RunPilot::FRAME);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double simulated = zv::Time::TimeSinceStart() - before;
    const long long made = AllocationCount() - allocs;
    const bool steady = zv::Prefabs::InstantiatedCount() == instances;
    const auto laidOut = static_cast<long long>(zv::UiSystem::LayoutRuns() - layouts);
    GameManager* flow = GameManager::Instance();
    MainService* service = MainService::Instance();
    for (Span* s : spans) {
        s->Simulated += simulated;
        s->Wall += ms / 1000;
        s->FrameMs.push_back(ms);
        if (fighting) {
            s->Allocations += made;
            ++s->Frames;
            s->LayoutRuns += laidOut;
            if (steady) {
                s->SteadyAllocations += made;
                ++s->SteadyFrames;
            }
        }
        if (flow && flow->EntitySpawnerManager)
            s->PeakUnits = std::max(s->PeakUnits, flow->EntitySpawnerManager->LivingEnemyCount());
        if (flow && flow->ProjectilesPool)
            s->PeakProjectiles = std::max(s->PeakProjectiles, flow->ProjectilesPool->InFlightCount());
        if (service)
            s->PeakPickups = std::max(s->PeakPickups,
                                      service->Loot().Golds().size() + service->Loot().Consumables().size());
    }
}

MatchState State() {
    return GameManager::GetMatchState();
}

} // namespace

int main(int argc, char** argv) {
    int waves = 3, waveSeconds = 20;
    std::uint64_t seed = 29;
    int authored = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        if (key == "--waves")
            waves = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--wave-seconds")
            waveSeconds = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--difficulty")
            authored = std::atoi(argv[i + 1]);
        else if (key == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "bench_flow_run: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    zv::Log::SetConsole(false);
    zv::ResetEngine();
    zv::Random::Global().Seed(seed);
    const std::filesystem::path content = std::filesystem::path(ZV_SOURCE_DIR) / "content";
    zv::Content::SetRoot(content);
    zv::Audio::SetContentRoot(content.string());
    zv::Store::Instance().OpenInMemory();
    RunData::ResetRunStatics();
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    GameScenes::Register();

    DifficultyCard difficulty;
    difficulty.DifficultyLevel = 0;
    difficulty.ItemName = "Txt_Difficulty_Bench";
    difficulty.LevelTime.assign(static_cast<std::size_t>(waves), waveSeconds);
    difficulty.MaxWave = waves;
    difficulty.DifficultyMapInfor.MapAssetName = "Maps/Arena_0";
    GameData* data = GameData::Instance();
    if (!data || data->AllCharacter.empty()) {
        std::fputs("bench_flow_run: the content has no characters\n", stderr);
        return 1;
    }
    DifficultyCard* played = &difficulty;
    if (authored >= 0) {
        if (static_cast<std::size_t>(authored) >= data->AllDifficulty.size() ||
            !data->AllDifficulty[static_cast<std::size_t>(authored)]) {
            std::fprintf(stderr, "bench_flow_run: the content has no difficulty %d\n", authored);
            return 1;
        }
        played = data->AllDifficulty[static_cast<std::size_t>(authored)].get();
        waves = static_cast<int>(played->LevelTime.size());
    }
    SingleRun::PrepareLocalPlayer(*data, played);
    RunData* local = RunData::Instance();
    int restPhases = 0;
    zv::Subscription rest = EventHelper::onEndWaveTimeout.Add([&] { ++restPhases; });
    FlowHooks::Instance().OpenRestPhase = [] {};
    FlowHooks::Instance().LoadLevel = [](std::string_view) {};

    RunPilot pilot;
    pilot.Install();
    Span run("run");
    std::vector<Span> fights;
    zv::SceneManager::LoadScene(GameScenes::GAME_LEVEL);
    for (int wave = 0; wave < waves; ++wave) {
        for (int i = 0; i < 60 * 10 && State() != MatchState::Playing; ++i)
            TimedFrame({&run}, false);
        if (State() != MatchState::Playing) {
            std::fprintf(stderr, "bench_flow_run: wave %d never started\n", wave + 1);
            return 1;
        }
        Span fight(fmt::format("wave {}", wave + 1));
        pilot.Kite();
        const int seconds = played->LevelTime[static_cast<std::size_t>(wave)];
        for (int i = 0; i < 60 * (seconds + 5) && State() == MatchState::Playing; ++i)
            TimedFrame({&run, &fight}, true);
        pilot.Current = RunPilot::Mode::Still;
        fights.push_back(std::move(fight));
        if (wave + 1 == waves) break;
        for (int i = 0; i < 60 * 3 && restPhases <= wave; ++i)
            TimedFrame({&run}, false);
        if (restPhases <= wave) {
            std::fprintf(stderr, "bench_flow_run: the rest phase of wave %d never opened\n", wave + 1);
            return 1;
        }
        // The rest phase: every level-up taken, then the passage as the portal drives it.
        std::vector<int>& queue = MainService::Instance()->UpgradesToProcess;
        for (; !queue.empty(); queue.erase(queue.begin()))
            if (CardBase* card = ItemService::Instance()->GetUpgrades(queue.front(), {})[0])
                local->AddLevelUpItem(card);
        GameManager* flow = GameManager::Instance();
        bool tookOff = false;
        flow->GoNextLevel([&] { tookOff = true; });
        for (int i = 0; i < 60 * 5 && !tookOff; ++i)
            TimedFrame({&run}, false);
        for (int i = 0; i < 30; ++i)
            TimedFrame({&run}, false);
        flow->ReadEnterNextLevel();
        for (int i = 0; i < 78; ++i)
            TimedFrame({&run}, false);
        flow->CompleteWork();
    }
    for (int i = 0; i < 60 * 5 && State() != MatchState::Finish; ++i)
        TimedFrame({&run}, false);
    EventHelper::onEndWaveTimeout.Remove(rest);
    const bool finished = State() == MatchState::Finish;

    std::printf("%-7s %8s %8s %9s | %7s %7s %7s %7s | %6s %6s %6s | %8s %8s %8s | %8s\n", "span", "sim s",
                "wall s", "sim/wall", "p50 ms", "p95 ms", "p99 ms", "max ms", "units", "shots", "loot",
                "alloc/f", "steady/f", "steady", "layout/f");
    Print(run);
    for (const Span& f : fights)
        Print(f);
    if (!finished) {
        std::fputs("bench_flow_run: the run did not reach its end\n", stderr);
        return 1;
    }
    zv::ResetEngine();
    return 0;
}
