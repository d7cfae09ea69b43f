// A drawn frame of the game at its densest wave: the Single run of the game scene over the
// game's content, played headless by the scripted pilot, with each frame of the measured
// wave drawn as the game draws it (the arena's sprites, armatures and particles through the
// follow camera, then the interface: life bars, floating numbers, the HUD) into a 640 x 1136
// offscreen surface through SDL's software renderer.
//
//   bench_drawn_frame [--difficulty 0] [--wave N] [--seed 29] [--shot FILE]
//                     [--waves W --wave-seconds S]
//
// Without --wave, the run is first played undrawn to find its densest wave (the one with
// the most monsters alive at once; of equals, the later), then played again with the same
// seed, drawn from that wave's landing on. --waves and --wave-seconds play W waves of S
// seconds on the first map in place of the content's difficulty. --shot writes one measured
// frame (three quarters into the wave's fight) as a PNG.
//
// Prints, over the wave's fight and over its crowd (from the first frame with at least 90 %
// of the wave's most living monsters to the fight's end): the whole frame (simulation,
// drawing and present) and the drawing alone as mean, p50, p95 and max in milliseconds, and
// the monsters alive, shots in flight, world sprites drawn and sprite draw calls per frame
// (mean and max), and the heap allocations of a frame's drawing (mean). Goal: the whole frame's p95 at
// most 16.7 ms. Exits with 1 when the run fails or nothing of the arena was drawn.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/SingleRun.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/app/MainLoop.h"
#include "engine/core/ReferenceScreen.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/UiRenderer.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/flow/match/GameManager.h"
#include "game/ui/hud/HudScene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double GOAL_P95_MS = 16.7;
constexpr double CROWD_SHARE = 0.9;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int LivingMonsters() {
    GameManager* flow = GameManager::Instance();
    return flow && flow->EntitySpawnerManager ? flow->EntitySpawnerManager->LivingEnemyCount() : 0;
}

int ShotsInFlight() {
    GameManager* flow = GameManager::Instance();
    return flow && flow->ProjectilesPool ? static_cast<int>(flow->ProjectilesPool->InFlightCount()) : 0;
}

// The game's own draw pass: the world as the game's executable composes it (world-flavoured
// armatures and particles besides the sprites, the HUD's vignette over them), then the
// interface through the same camera.
class GameDraw {
public:
    GameDraw() {
        m_World.AddArmatureSource<zv::ArmatureComponent, zv::ArmatureQuad>(
            [](const zv::ArmatureComponent& a) { return a.Flavour() == zv::ArmatureFlavour::World; });
        m_World.AddComponentSource<zv::ParticleSystemComponent>();
    }
    // Before the game scene is built: the HUD finds the vignette through it.
    void Install() {
        HudScene::Instance().Vignette = [this] { return &m_World.Vignette(); };
    }
    void Draw(zv::Renderer& r) {
        const zv::CameraFollow* camera = zv::CameraFollow::Main();
        if (camera) m_World.DrawAll(r, camera->Camera());
        zv::UiRenderer::DrawAll(r, camera ? &camera->Camera() : nullptr);
    }
    const zv::WorldRenderer& World() const { return m_World; }

private:
    zv::WorldRenderer m_World;
};

struct Sample {
    double FrameMs = 0, DrawMs = 0;
    long long DrawAllocations = 0;
    int Monsters = 0, Shots = 0, Sprites = 0, Calls = 0;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

struct Figures {
    double Mean = 0, P50 = 0, P95 = 0, Max = 0;
};

Figures Of(const std::vector<double>& v) {
    Figures f;
    if (v.empty()) return f;
    for (double x : v)
        f.Mean += x;
    f.Mean /= static_cast<double>(v.size());
    f.P50 = Percentile(v, 0.5);
    f.P95 = Percentile(v, 0.95);
    f.Max = Percentile(v, 1.0);
    return f;
}

// The span's row; the whole frame's p95.
double PrintSpan(const char* name, const std::vector<Sample>& samples) {
    std::vector<double> frame, draw;
    double monsters = 0, shots = 0, sprites = 0, calls = 0, allocations = 0;
    int mostMonsters = 0, mostShots = 0, mostSprites = 0, mostCalls = 0;
    for (const Sample& s : samples) {
        frame.push_back(s.FrameMs);
        draw.push_back(s.DrawMs);
        monsters += s.Monsters;
        shots += s.Shots;
        sprites += s.Sprites;
        calls += s.Calls;
        allocations += static_cast<double>(s.DrawAllocations);
        mostMonsters = std::max(mostMonsters, s.Monsters);
        mostShots = std::max(mostShots, s.Shots);
        mostSprites = std::max(mostSprites, s.Sprites);
        mostCalls = std::max(mostCalls, s.Calls);
    }
    const double n = samples.empty() ? 1.0 : static_cast<double>(samples.size());
    const Figures f = Of(frame), d = Of(draw);
    std::printf(
        "%-6s %6zu | %6.2f %6.2f %6.2f %6.2f | %6.2f %6.2f %6.2f %6.2f | %4.0f/%-4d %4.0f/%-4d %5.0f/%-5d "
        "%4.0f/%-4d %7.2f\n",
        name, samples.size(), f.Mean, f.P50, f.P95, f.Max, d.Mean, d.P50, d.P95, d.Max, monsters / n,
        mostMonsters, shots / n, mostShots, sprites / n, mostSprites, calls / n, mostCalls, allocations / n);
    return f.P95;
}

} // namespace

int main(int argc, char** argv) {
    SingleRun::Options options;
    options.Difficulty = 0;
    int wave = 0;
    std::string shot;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        if (key == "--difficulty")
            options.Difficulty = std::atoi(argv[i + 1]);
        else if (key == "--wave")
            wave = std::atoi(argv[i + 1]);
        else if (key == "--seed")
            options.Seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (key == "--shot")
            shot = argv[i + 1];
        else if (key == "--waves") {
            options.Difficulty = -1;
            options.Waves = std::max(1, std::atoi(argv[i + 1]));
        } else if (key == "--wave-seconds") {
            options.Difficulty = -1;
            options.WaveSeconds = std::max(1, std::atoi(argv[i + 1]));
        } else {
            std::fprintf(stderr, "bench_drawn_frame: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "bench_drawn_frame: option %s has no value\n", argv[argc - 1]);
        return 2;
    }

    // The first play, undrawn: each wave's most monsters alive at once.
    std::vector<int> peaks;
    if (wave <= 0) {
        SingleRun probe;
        if (!probe.Start(options)) {
            std::fprintf(stderr, "bench_drawn_frame: %s\n", probe.Error().c_str());
            return 1;
        }
        peaks.assign(static_cast<std::size_t>(probe.WaveCount()), 0);
        const SingleRun::Outcome outcome = probe.Play([&](const SingleRun::Moment& at) {
            RunPilot::Frame();
            int& peak = peaks[static_cast<std::size_t>(at.Wave - 1)];
            peak = std::max(peak, LivingMonsters());
        });
        if (outcome == SingleRun::Outcome::Failed) {
            std::fprintf(stderr, "bench_drawn_frame: %s\n", probe.Error().c_str());
            return 1;
        }
        SingleRun::TearDown(probe.AudioRootBefore());
        wave = 1;
        for (int w = 2; w <= static_cast<int>(peaks.size()); ++w)
            if (peaks[static_cast<std::size_t>(w - 1)] >= peaks[static_cast<std::size_t>(wave - 1)]) wave = w;
    }

    SingleRun run;
    if (!run.Start(options)) {
        std::fprintf(stderr, "bench_drawn_frame: %s\n", run.Error().c_str());
        return 1;
    }
    if (wave > run.WaveCount()) {
        std::fprintf(stderr, "bench_drawn_frame: the run has %d waves, not %d\n", run.WaveCount(), wave);
        return 1;
    }
    GameDraw game;
    game.Install();
    zv::Renderer renderer;
    if (!renderer.CreateOffscreen(zv::REFERENCE_SCREEN_WIDTH, zv::REFERENCE_SCREEN_HEIGHT)) {
        std::fputs("bench_drawn_frame: no offscreen renderer\n", stderr);
        return 1;
    }

    double drawMs = 0;
    long long drawAllocations = 0;
    bool drawing = false, shotDue = false, shotWritten = false;
    zv::MainLoop::SetDrawHook([&] {
        if (!drawing) return;
        const long long allocations = AllocationCount();
        const auto t0 = Clock::now();
        renderer.BeginFrame(zv::Color::Black());
        game.Draw(renderer);
        renderer.Present();
        drawMs = Ms(t0, Clock::now());
        drawAllocations = AllocationCount() - allocations;
        if (shotDue) {
            shotWritten = renderer.SavePng(shot);
            shotDue = false;
        }
    });

    std::vector<Sample> fight;
    const std::size_t shotFrame = static_cast<std::size_t>(run.WaveSeconds(wave)) * 60 * 3 / 4;
    fight.reserve(static_cast<std::size_t>(run.WaveSeconds(wave) + 5) * 60);
    const SingleRun::Outcome outcome = run.Play([&](const SingleRun::Moment& at) {
        if (at.Wave < wave) {
            RunPilot::Frame();
            return;
        }
        if (at.Wave > wave || (at.Wave == wave && !at.Fighting && !fight.empty())) {
            run.Stop();
            return;
        }
        // From the wave's landing on: its pictures and texts are loaded before the fight.
        drawing = true;
        if (!at.Fighting) {
            RunPilot::Frame();
            return;
        }
        shotDue = !shot.empty() && fight.size() == shotFrame;
        const auto t0 = Clock::now();
        RunPilot::Frame();
        Sample s;
        s.FrameMs = Ms(t0, Clock::now());
        s.DrawMs = drawMs;
        s.DrawAllocations = drawAllocations;
        s.Monsters = LivingMonsters();
        s.Shots = ShotsInFlight();
        s.Sprites = game.World().LastItemCount();
        s.Calls = game.World().LastSpriteDrawCalls();
        fight.push_back(s);
    });
    zv::MainLoop::SetDrawHook({});
    if (outcome == SingleRun::Outcome::Failed) {
        std::fprintf(stderr, "bench_drawn_frame: %s\n", run.Error().c_str());
        return 1;
    }

    int most = 0;
    for (const Sample& s : fight)
        most = std::max(most, s.Monsters);
    auto crowdStart = std::find_if(fight.begin(), fight.end(), [&](const Sample& s) {
        return static_cast<double>(s.Monsters) >= CROWD_SHARE * static_cast<double>(most);
    });
    const std::vector<Sample> crowd(crowdStart, fight.end());

    if (!peaks.empty()) {
        std::printf("most monsters alive per wave:");
        for (int p : peaks)
            std::printf(" %d", p);
        std::printf("\n");
    }
    std::printf("wave %d of %d (%d s), drawn at %d x %d by SDL's software renderer\n", wave, run.WaveCount(),
                run.WaveSeconds(wave), zv::REFERENCE_SCREEN_WIDTH, zv::REFERENCE_SCREEN_HEIGHT);
    std::printf("%-6s %6s | %-27s | %-27s | %-9s %-9s %-11s %-9s %7s\n", "span", "frames",
                "frame ms mean/p50/p95/max", "draw ms mean/p50/p95/max", "monsters", "shots", "sprites",
                "calls", "alloc/d");
    const double p95 = PrintSpan("wave", fight);
    const double crowdP95 = PrintSpan("crowd", crowd);
    std::printf("goal, the whole frame's p95 at most %.1f ms: %s (wave %.2f ms, crowd %.2f ms)\n",
                GOAL_P95_MS, p95 <= GOAL_P95_MS && crowdP95 <= GOAL_P95_MS ? "met" : "not met", p95,
                crowdP95);
    if (!shot.empty())
        std::printf("%s %s\n", shotWritten ? "frame written to" : "could not write the frame to",
                    shot.c_str());

    const bool drew = std::any_of(fight.begin(), fight.end(), [](const Sample& s) { return s.Sprites > 0; });
    renderer.DetachBackend();
    zv::ResetEngine();
    if (!drew) {
        std::fputs("bench_drawn_frame: nothing of the arena was drawn\n", stderr);
        return 1;
    }
    return shot.empty() || shotWritten ? 0 : 1;
}
