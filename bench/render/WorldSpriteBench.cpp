// One offscreen frame (640x1136, SDL's software renderer) of 5,000 sprite renderers drawn
// by the world pass: sorted, batched per texture, one geometry call per run. Compare with
// bench_render's DrawSprites, which draws the same count one DrawSprite at a time.
#include <filesystem>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace fs = std::filesystem;

namespace {

// 32x32 dots with a soft edge, in four colours, in a temporary content folder.
fs::path MakeSpriteRoot() {
    fs::path root = fs::temp_directory_path() / "zv_bench_world_render";
    fs::create_directories(root);
    // Each colour becomes one file, dot0.png to dot3.png, and DrawWorldSprites builds the same
    // names from a random index.
    const Uint8 colours[4][3] = {{200, 80, 40}, {60, 160, 220}, {90, 200, 90}, {230, 200, 60}};
    for (int k = 0; k < 4; ++k) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const int dx = x - 16, dy = y - 16;
                // The dot has radius 14 around (16, 16), since 14 * 14 = 196. On row 16, x = 3
                // gives 169 and is opaque, while x = 2 gives exactly 196 and is transparent.
                const Uint8 a = dx * dx + dy * dy < 196 ? 255 : 0;
                // The pitch is the row length in bytes and may include padding, so it is divided
                // by 4 to step through the rows in 32-bit pixels.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, colours[k][0], colours[k][1], colours[k][2], a);
            }
        }
        IMG_SavePNG(s, (root / ("dot" + std::to_string(k) + ".png")).c_str());
        SDL_FreeSurface(s);
    }
    return root;
}

// range(0): sprites; range(1): textures used (interleaved at random in drawing order);
// range(2): turned at random.
void DrawWorldSprites(benchmark::State& state) {
    zv::Log::SetConsole(false);
    zv::ResetEngine();
    zv::Content::SetRoot(MakeSpriteRoot());
    const int count = int(state.range(0));
    // Must stay between 1 and 4, because MakeSpriteRoot writes only four dots.
    const int textures = int(state.range(1));
    const bool rotated = state.range(2) != 0;
    zv::Renderer renderer;
    renderer.CreateOffscreen(640, 1136);
    zv::Camera2D camera; // one unit per pixel over the portrait frame
    // The fixed seed gives the same layout each time the same arguments run. Turning draws one
    // more number per sprite, so the rotated and unrotated cases differ in positions as well as
    // angles.
    zv::Random random(7);
    for (int i = 0; i < count; ++i) {
        zv::GameObject* o = zv::GameObject::Create("sprite");
        // Half the frame plus half a sprite: 640 / 2 + 16 = 336 and 1136 / 2 + 16 = 584. Some
        // sprites therefore lie partly over the frame's edge.
        o->GetTransform().SetPosition({random.Range(-336.0f, 336.0f), random.Range(-584.0f, 584.0f), 0});
        if (rotated) o->GetTransform().SetLocalRotationZ(random.Range(0.0f, 360.0f));
        auto* s =
            o->AddComponent<zv::SpriteRenderer>("dot" + std::to_string(random.Range(0, textures)) + ".png");
        // With one pixel per unit, the 32-pixel dot is 32 units wide and covers 32 pixels under
        // this camera.
        s->SetPixelsPerUnit(1);
    }
    zv::WorldRenderer world;
    auto frame = [&] {
        renderer.BeginFrame({0.1f, 0.1f, 0.12f, 1});
        world.DrawAll(renderer, camera);
        benchmark::ClobberMemory();
    };
    frame(); // makes the texture copies and grows the buffers once
    long long allocations = 0;
    for (auto _ : state) {
        // The counter is read right around the frame, so allocations made elsewhere in the loop
        // are not charged to it.
        const long long before = AllocationCount();
        frame();
        allocations += AllocationCount() - before;
    }
    state.counters["sprites/s"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The figure of the last frame alone, not a sum. Nothing in the scene changes between frames,
    // so it stands for the others too.
    state.counters["draw_calls"] = world.LastSpriteDrawCalls();
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    // The total is tested rather than the average: one allocation in 200 frames shows as 0.005 per
    // frame and still fails the benchmark.
    if (allocations != 0) state.SkipWithError("a steady world frame allocated");
    zv::ResetEngine();
}

// range(0) walking armatures of the generated art, their quads through the same batch.
void DrawWorldArmatures(benchmark::State& state) {
    zv::Log::SetConsole(false);
    zv::ResetEngine();
    zv::Content::SetRoot(fs::path(ZV_SOURCE_DIR) / "content");
    zv::ArmatureFactory factory;
    // Both parts are loaded under the name "Imp", which Build asks for below. The atlas is not
    // tried when the skeleton fails.
    if (!factory.LoadSkeletonData("SkeletonData/Monster_Imp/Monster_Imp_ske", "Imp", 0.01f) ||
        !factory.LoadAtlasData("SkeletonData/Monster_Imp/Monster_Imp_tex", "Imp", 1.0f)) {
        state.SkipWithError("generated armature did not load");
        // SkipWithError only marks the benchmark and does not leave the function, so the return is
        // needed.
        return;
    }
    zv::Renderer renderer;
    renderer.CreateOffscreen(640, 1136);
    zv::Camera2D camera;
    zv::Random random(9);
    for (int i = 0; i < int(state.range(0)); ++i) {
        zv::GameObject* o = zv::GameObject::Create("imp");
        o->GetTransform().SetPosition({random.Range(-300.0f, 300.0f), random.Range(-540.0f, 540.0f), 0});
        // A negative x scale mirrors the armature, so the batch gets quads of both orientations.
        o->GetTransform().SetLocalScale({random.Value() < 0.5f ? -60.0f : 60.0f, 60, 1});
        auto* a = zv::ArmatureComponent::Build(*o, "Imp", zv::ArmatureFlavour::World, factory);
        a->GetArmature().Play("Walk", 0);
        // Gives each armature its own point in the walk. The frame below never calls Update, so
        // poses stay fixed and the timing covers drawing without animation.
        a->GetArmature().Update(random.Range(0.0f, 0.5f));
    }
    zv::WorldRenderer world;
    // Has to come before the first frame, so that the untimed warm-up already draws the armatures.
    world.AddArmatureSource<zv::ArmatureComponent, zv::ArmatureQuad>();
    auto frame = [&] {
        renderer.BeginFrame({0.1f, 0.1f, 0.12f, 1});
        world.DrawAll(renderer, camera);
        benchmark::ClobberMemory();
    };
    // An untimed frame takes the one-time allocations, which would otherwise fail the zero check
    // after the loop.
    frame();
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        frame();
        allocations += AllocationCount() - before;
    }
    state.counters["draw_calls"] = world.LastSpriteDrawCalls();
    state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    if (allocations != 0) state.SkipWithError("a steady world frame allocated");
    zv::ResetEngine();
}

} // namespace

BENCHMARK(DrawWorldArmatures)->Arg(100)->Arg(500)->ArgName("armatures")->Unit(benchmark::kMillisecond);
// Each triple follows the order of ArgNames. Against {5000, 1, 0}, the second row changes only the
// rotation and the third only the texture count, while the last two vary the number of sprites.
BENCHMARK(DrawWorldSprites)
    ->Args({5000, 1, 0})
    ->Args({5000, 1, 1})
    ->Args({5000, 4, 0})
    ->Args({1000, 1, 0})
    ->Args({10000, 1, 0})
    ->ArgNames({"sprites", "textures", "rotated"})
    ->Unit(benchmark::kMillisecond);
