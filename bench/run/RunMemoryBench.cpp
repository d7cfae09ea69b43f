// Resident memory of whole runs, headless, in one process: the game scene over the game's
// content, the first character with its first weapon on the first difficulty (20 waves),
// every wave played to its end and every rest phase left through the portal, the run
// settled; then everything is torn down and the same run is played again. Per run it prints
// the peak resident memory (the kernel's high-water mark, reset before the run), the resident
// memory after the tear-down, the waves entered, the most monsters alive at once, and the
// simulated and wall seconds. Goals: a run's peak at most 300 MB; the second run's peak and
// resident memory within 5 % of the first's.
//
// The local player is given a large health pool so that it outlives every wave standing
// still: the run reaches its densest waves (the live-enemy cap) as a played run would.
//
//     bench_run_memory [--runs 2] [--waves 20] [--seed 27]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/SingleRun.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Store.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameLevel.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "tests/game/flow/GameSceneState.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr const char* SCENE = "MemoryBenchLevel";

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"), or -1.
long StatusKb(std::string_view field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(std::string(field) + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

// Starts the high-water mark again from the current resident memory; false where the kernel
// does not offer it.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return static_cast<bool>(out);
}

struct RunFigures {
    bool Finished = false;
    int Waves = 0;
    int MostMonsters = 0;
    double SimSeconds = 0;
    double WallSeconds = 0;
    long PeakKb = 0;
    long AfterKb = 0;
};

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        zv::MainLoop::Frame(DT);
}

RunFigures PlayOnce(std::uint64_t seed, int waves) {
    RunFigures f;
    const auto wallStart = std::chrono::steady_clock::now();
    zv::Log::SetConsole(false);
    zv::ResetEngine();
    const std::string audioRoot = gamescene::UseGameContent(seed);
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    GameManager::GameIsRetry = false;

    PlayerManager::Instance()->InitMyPlayer();
    RunData* run = RunData::Instance();
    GameData* data = GameData::Instance();
    if (!run || !data || data->AllCharacter.empty() || data->AllDifficulty.empty()) {
        std::fprintf(stderr, "the game's content does not load\n");
        SingleRun::TearDown(audioRoot);
        return f;
    }
    CharacterCard* character = data->AllCharacter[0].get();
    run->AddCharacter(character);
    if (!character->FirstWeapons.empty()) run->AddWeapon(character->FirstWeapons[0], true);
    // The content's first difficulty with as many of its waves as asked.
    DifficultyCard difficulty = *data->AllDifficulty[0];
    if (waves > 0 && static_cast<std::size_t>(waves) < difficulty.LevelTime.size()) {
        difficulty.LevelTime.resize(static_cast<std::size_t>(waves));
        difficulty.MaxWave = waves;
    }
    run->SetDifficulty(&difficulty);
    run->Effects.SetInt(EffectKey::stat_max_hp, 900000);
    run->Effects.SetInt(EffectKey::stat_hp_regeneration, 1000);
    // Every monster kind seen before: no first sighting stops time.
    for (const MonsterSettings& m : data->AllMonsters)
        zv::Store::Instance().SetInt(m.Settings.TemplatePath, 1);
    FlowHooks::Instance().LoadLevel = [](std::string_view) {};

    GameLevel::Parts parts;
    zv::SceneManager::RegisterScene(SCENE, [&parts](zv::Scene&) { parts = GameLevel::Build(); });
    zv::SceneManager::LoadScene(SCENE);
    Frames(2);

    GameManager* flow = GameManager::Instance();
    MatchState last = MatchState::Wait;
    int restFrames = 0;
    bool leaving = false, tookOff = false;
    const int most = 60 * 60 * 60; // an hour of play at the most
    for (int i = 0; i < most && flow; ++i) {
        zv::MainLoop::Frame(DT);
        f.SimSeconds += DT;
        const MatchState state = GameManager::GetMatchState();
        if (state == MatchState::Playing && last != MatchState::Playing) ++f.Waves;
        if (parts.Spawner) f.MostMonsters = std::max(f.MostMonsters, parts.Spawner->LivingEnemyCount());
        if (state == MatchState::Finish) {
            Frames(60 * 5);
            f.SimSeconds += 5;
            f.Finished = true;
            break;
        }
        // The rest phase: after a moment the player walks through the portal.
        restFrames = state == MatchState::Shoping ? restFrames + 1 : 0;
        if (!leaving && restFrames == 60 * 4) {
            leaving = true;
            tookOff = false;
            flow->GoNextLevel([&tookOff] { tookOff = true; });
        }
        if (leaving && tookOff) {
            flow->ReadEnterNextLevel();
            Frames(60);
            f.SimSeconds += 1;
            flow->CompleteWork();
            leaving = false;
        }
        last = state;
    }
    f.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    f.PeakKb = StatusKb("VmHWM");
    SingleRun::TearDown(audioRoot);
    f.AfterKb = StatusKb("VmRSS");
    return f;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 2, waves = 20;
    std::uint64_t seed = 27;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        if (key == "--runs")
            runs = std::atoi(argv[i + 1]);
        else if (key == "--waves")
            waves = std::atoi(argv[i + 1]);
        else if (key == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: %s [--runs 2] [--waves 20] [--seed 27]\n", argv[0]);
            return 2;
        }
    }
    const bool peakResets = ResetPeak();
    std::printf("run finished waves monsters   sim_s  wall_s  x_real  peak_MB  after_MB\n");
    std::vector<RunFigures> all;
    for (int r = 0; r < runs; ++r) {
        if (peakResets) ResetPeak();
        const RunFigures f = PlayOnce(seed, waves);
        all.push_back(f);
        std::printf("%3d %8s %5d %8d %7.0f %7.1f %7.0f %8.1f %9.1f\n", r + 1, f.Finished ? "yes" : "no",
                    f.Waves, f.MostMonsters, f.SimSeconds, f.WallSeconds,
                    f.WallSeconds > 0 ? f.SimSeconds / f.WallSeconds : 0.0,
                    static_cast<double>(f.PeakKb) / 1024.0, static_cast<double>(f.AfterKb) / 1024.0);
    }
    if (!peakResets) std::printf("note: the peak could not be reset between runs; it is the process's\n");
    bool ok = !all.empty();
    for (const RunFigures& f : all)
        ok = ok && f.Finished && f.PeakKb > 0 && f.PeakKb <= 300L * 1024;
    if (all.size() >= 2) {
        const double peak = static_cast<double>(all[1].PeakKb) / static_cast<double>(all[0].PeakKb) - 1.0;
        const double after = static_cast<double>(all[1].AfterKb) / static_cast<double>(all[0].AfterKb) - 1.0;
        std::printf("second run against the first: peak %+.1f %%, after %+.1f %% (goal: within 5 %%)\n",
                    peak * 100.0, after * 100.0);
        ok = ok && std::abs(peak) <= 0.05 && std::abs(after) <= 0.05;
    }
    std::printf("%s\n", ok ? "goals met" : "goals not met");
    return ok ? 0 : 1;
}
