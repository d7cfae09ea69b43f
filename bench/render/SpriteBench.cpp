// One offscreen frame (640x1136, SDL's software renderer) with many sprites:
// the cost of drawing a crowded arena frame for headless PNG captures.
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace fs = std::filesystem;

namespace {

// A 32x32 sprite with a soft alpha edge, written once to a temporary content folder.
fs::path MakeSpriteRoot() {
    fs::path root = fs::temp_directory_path() / "zv_bench_render";
    fs::create_directories(root);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            int dx = x - 16, dy = y - 16;
            Uint8 a = dx * dx + dy * dy < 196 ? 255 : 0;
            static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 200, 80, 40, a);
        }
    }
    IMG_SavePNG(s, (root / "dot.png").c_str());
    SDL_FreeSurface(s);
    return root;
}

struct Placed {
    zv::Rect Dst;
    float Angle;
};

void DrawSprites(benchmark::State& state) {
    zv::Log::SetConsole(false);
    const int count = int(state.range(0));
    const bool rotated = state.range(1) != 0;
    zv::Renderer renderer;
    renderer.SetContentRoot(MakeSpriteRoot().string());
    renderer.CreateOffscreen(640, 1136);
    const zv::Texture* dot = renderer.LoadTexture("dot.png");
    if (!dot) {
        state.SkipWithError("sprite fixture did not load");
        return;
    }
    zv::Random random(7);
    std::vector<Placed> sprites(static_cast<std::size_t>(count));
    for (Placed& p : sprites) {
        p.Dst = {random.Range(-16.0f, 640.0f), random.Range(-16.0f, 1136.0f), 32, 32};
        p.Angle = rotated ? random.Range(0.0f, 360.0f) : 0.0f;
    }
    for (auto _ : state) {
        renderer.BeginFrame({0.1f, 0.1f, 0.12f, 1});
        for (const Placed& p : sprites)
            renderer.DrawSprite(dot, nullptr, p.Dst, p.Angle);
        benchmark::ClobberMemory();
    }
    state.counters["sprites/s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A screen's worth of text: 20 lines whose texts repeat every frame, drawn from the
// line cache, with the allocations each frame makes.
void DrawCachedText(benchmark::State& state) {
    zv::Log::SetConsole(false);
    zv::Renderer renderer;
    renderer.CreateOffscreen(640, 1136);
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back("Wave " + std::to_string(i + 1) + " 第" + std::to_string(i) + "波");
    auto frame = [&] {
        renderer.BeginFrame(zv::Color::Black());
        for (std::size_t i = 0; i < lines.size(); ++i)
            renderer.DrawText(lines[i], 28, {20, 20 + 50 * float(i)}, zv::Color::White());
    };
    frame(); // fills the cache; every later frame must allocate nothing
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        frame();
        allocations += AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    if (allocations != 0) state.SkipWithError("a steady text frame allocated");
}

} // namespace

BENCHMARK(DrawCachedText)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawSprites)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->ArgNames({"sprites", "rotated"})
    ->Unit(benchmark::kMillisecond);
