// A screen of 500 interface elements: 100 inventory cells in a grid, each a framed button
// with an icon, a coloured rich-text label and a count. Measures the layout pass alone, and
// layout plus drawing into an offscreen (software) frame, with heap allocations per frame.
// Steady frames: the caches are warm, nothing changes between frames.
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/support/AllocationCounter.h"

#include "engine/core/EngineReset.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/UiDefaultControls.h"

namespace {

using namespace zv;

int BuildScreen() {
    ResetEngine();
    UiCanvas* canvas = UiCanvas::Create("Canvas");
    RectTransform* grid =
        RectTransform::Of(*RectTransform::CreateElement("Grid", &canvas->GetTransform(), {640, 1136}));
    grid->Stretch();
    GridLayoutGroup* g = grid->Owner().AddComponent<GridLayoutGroup>();
    g->CellSize = {60, 105};
    g->Spacing = {3, 6};
    g->Padding = {5, 5, 10, 10};
    g->ConstraintKind = GridLayoutGroup::Constraint::FixedColumnCount;
    g->ConstraintCount = 10;
    int elements = 2;
    for (int i = 0; i < 100; ++i) {
        Button* cell = UiDefaultControls::CreateButton(&grid->GetTransform(), "Cell", "", {60, 105});
        // The button's own label becomes the count.
        Text* count = cell->Owner().GetComponentInChildren<Text>();
        count->SetText(fmt::format("x{}", i % 17));
        count->SetFontSize(16);
        count->SetAlignment(TextAnchor::LowerRight);
        Image* frame =
            UiDefaultControls::CreateImage(&cell->GetTransform(), "Frame", {56, 56}, {0.3f, 0.3f, 0.3f, 1});
        frame->GetRectTransform().SetAnchoredPosition({0, 18});
        Image* icon =
            UiDefaultControls::CreateImage(&frame->GetTransform(), "Icon", {44, 44}, {0.9f, 0.6f, 0.1f, 1});
        icon->SetType(Image::ImageType::Filled);
        icon->SetFillAmount(float(i % 10) / 10.0f + 0.05f);
        Text* label = UiDefaultControls::CreateText(&cell->GetTransform(), "Label",
                                                    fmt::format("<color=#28D121>Lv</color>{}", i % 9 + 1),
                                                    {58, 24}, 14);
        label->GetRectTransform().SetAnchoredPosition({0, -24});
        label->SetAlignment(TextAnchor::MiddleCenter);
        elements += 5;
    }
    return elements;
}

void BM_UiLayout500(benchmark::State& state) {
    Log::SetConsole(false);
    int elements = BuildScreen();
    UiSystem::UpdateLayout();
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        UiSystem::UpdateLayout();
        allocs += AllocationCount() - before;
        ++frames;
        benchmark::DoNotOptimize(UiSystem::DrawList().data());
    }
    state.counters["elements"] = elements;
    state.counters["allocs/frame"] = double(allocs) / double(frames ? frames : 1);
    ResetEngine();
}
BENCHMARK(BM_UiLayout500)->Unit(benchmark::kMicrosecond);

// range(0): output width in pixels (portrait, 640 x 1136 scaled). SDL's software renderer
// fills every pixel on the CPU, so a full-size frame mostly measures its rasterising; the
// quarter-size frame leaves mainly the interface's own work (layout, walk, draw calls).
void BM_UiLayoutAndDraw500(benchmark::State& state) {
    Log::SetConsole(false);
    int elements = BuildScreen();
    Renderer renderer;
    int width = int(state.range(0));
    if (!renderer.CreateOffscreen(width, width * 1136 / 640)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    // Warm the text and texture caches: steady frames draw cached lines only.
    for (int i = 0; i < 3; ++i) {
        renderer.BeginFrame(Color::Black());
        UiRenderer::DrawAll(renderer);
    }
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        renderer.BeginFrame(Color::Black());
        UiRenderer::DrawAll(renderer);
        allocs += AllocationCount() - before;
        ++frames;
    }
    state.counters["elements"] = elements;
    state.counters["allocs/frame"] = double(allocs) / double(frames ? frames : 1);
    ResetEngine();
}
BENCHMARK(BM_UiLayoutAndDraw500)->Arg(640)->Arg(160)->Unit(benchmark::kMicrosecond);

} // namespace
