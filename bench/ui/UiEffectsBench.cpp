// Interface effects at steady state and while animating. 60 cells, each a sprite with a
// grey-scale effect, a dissolving panel, a shadowed plate and a shining bar (240 effects),
// drawn into a quarter-size offscreen frame with the effects' per-frame update. At steady
// state the CPU-made copies are reused (no pixel work, no allocation); while dissolving
// every panel's copy is remade once per 1/64 step of its factor.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/FramePasses.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/effects/UiColorEffect.h"
#include "engine/ui/effects/UiDissolve.h"
#include "engine/ui/effects/UiShadow.h"
#include "engine/ui/effects/UiShine.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/UiDefaultControls.h"

namespace {

using namespace zv;

const std::filesystem::path FIXTURES = std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/ui";

std::vector<UiDissolve*> BuildScreen() {
    Content::SetRoot(FIXTURES);
    UiCanvas* canvas = UiCanvas::Create("Canvas");
    RectTransform* grid = RectTransform::Of(*RectTransform::CreateElement("Grid", &canvas->GetTransform()));
    grid->Stretch();
    auto* g = grid->Owner().AddComponent<GridLayoutGroup>();
    g->CellSize = {100, 170};
    g->ConstraintKind = GridLayoutGroup::Constraint::FixedColumnCount;
    g->ConstraintCount = 6;
    std::vector<UiDissolve*> panels;
    for (int i = 0; i < 60; ++i) {
        Image* cell =
            UiDefaultControls::CreateImage(&grid->GetTransform(), "Cell", {100, 170}, {0.2f, 0.2f, 0.3f, 1});
        cell->Owner().AddComponent<UiShadow>()->SetEffectDistance({3, -3});
        Image* icon = UiDefaultControls::CreateImage(&cell->GetTransform(), "Icon", {64, 64});
        icon->SetSprite("sprites/badge.png");
        icon->GetRectTransform().SetAnchoredPosition({0, 40});
        icon->Owner().AddComponent<UiColorEffect>()->SetGreyScale(true);
        Image* panel = UiDefaultControls::CreateImage(&cell->GetTransform(), "Panel", {90, 45});
        panel->SetSprite("sprites/panel.png");
        panel->GetRectTransform().SetAnchoredPosition({0, -25});
        auto* d = panel->Owner().AddComponent<UiDissolve>();
        d->SetFactor(0.4f);
        d->Mode = TimeMode::Real;
        d->Duration = 2;
        panels.push_back(d);
        Image* bar =
            UiDefaultControls::CreateImage(&cell->GetTransform(), "Bar", {90, 12}, {0.2f, 0.8f, 0.2f, 1});
        bar->GetRectTransform().SetAnchoredPosition({0, -70});
        bar->Owner().AddComponent<UiShine>()->Mode = TimeMode::Real;
    }
    return panels;
}

void Frame(Renderer& r) {
    MainLoop::SetDrawHook([&r] {
        r.BeginFrame(Color::Black());
        UiRenderer::DrawAll(r);
    });
    MainLoop::Frame(1.0f / 60);
}

// range(0): 0 steady, 1 every panel dissolving (its copy remade at each factor step).
void BM_UiEffects240(benchmark::State& state) {
    Log::SetConsole(false);
    ResetEngine();
    std::vector<UiDissolve*> panels = BuildScreen();
    Renderer renderer;
    if (!renderer.CreateOffscreen(160, 284)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    renderer.SetContentRoot(FIXTURES.string());
    for (int i = 0; i < 3; ++i)
        Frame(renderer); // copies made, caches warm
    bool animate = state.range(0) != 0;
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        if (animate && frames % 120 == 0)
            for (UiDissolve* d : panels)
                d->Play();
        long long before = AllocationCount();
        Frame(renderer);
        allocs += AllocationCount() - before;
        ++frames;
    }
    state.counters["effects"] = 240;
    state.counters["allocs/frame"] = double(allocs) / double(frames ? frames : 1);
    ResetEngine();
}
BENCHMARK(BM_UiEffects240)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
