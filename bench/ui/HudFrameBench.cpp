// One frame of the in-run face at its busiest: 100 floating texts animating (a new one
// starts as soon as one has shrunk away, each with new digits) and 50 life bars taking a new
// value and their flash count every frame, with the HUD on its overlay. The goal is 1 ms of
// our own work per frame (updates, the texts' animation, layout, draw submission) and no
// allocation in steady frames.
//
// range(0): output width in pixels (portrait, 640 x 1136 scaled). SDL's software renderer
// fills every pixel on the CPU, so the full-size frame mostly measures its rasterising; the
// quarter-size frame leaves mainly our own work.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/ui/ScreenBenchWorld.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/EngineReset.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteImage.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/hud/HudScene.h"
#include "game/ui/hud/TipManager.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/hud/UIProgressBar.h"

namespace {

namespace fs = std::filesystem;

constexpr int TEXTS = 100;
constexpr int BARS = 50;
constexpr float DT = 1.0f / 60.0f;

struct BusyHud {
    zv::Camera2D Camera;
    TipManager* Tips = nullptr;
    UIPlayerBank* Bank = nullptr;
    UIProgressBar* Bars[BARS] = {};
    int Frame = 0;

    bool Build() {
        zv::ResetEngine();
        zv::SpriteImage::RegisterContentLoaders();
        zv::AudioClip::RegisterContentLoaders();
        if (!screenbench::MakeWorld()) return false;
        HudScene::Instance().Clear();
        HudScene::Instance().MainRenderCamera = [this] { return &Camera; };
        zv::UiSystem::SetDefaultWorldCamera(&Camera);

        Tips = TipManager::CreateFromContent();
        zv::UiScreenAsset::EnsureLoader();
        auto hud = zv::Content::Load<zv::UiScreenAsset>("ui/UIGamePlayerUI.screen");
        if (!Tips || !hud) return false;
        zv::UiCanvas* overlay = zv::UiCanvas::Create("HudCanvas");
        zv::GameObject* root = hud->Instantiate(&overlay->GetTransform());
        Bank = root ? root->GetComponent<UIPlayerBank>() : nullptr;
        if (!Bank) return false;
        Bank->Setup();
        for (int i = 0; i < BARS; ++i) {
            zv::GameObject* actor = zv::GameObject::Create("Actor");
            actor->GetTransform().SetPosition({-250.0f + 50.0f * static_cast<float>(i % 10),
                                               -400.0f + 160.0f * static_cast<float>(i / 10), 0});
            Bars[i] = UIProgressBar::Build("ui/PlayerLifeBar.screen", actor->GetTransform());
            if (!Bars[i]) return false;
            Bars[i]->Init();
            Bars[i]->Show();
        }
        zv::RunStartPass();
        Bank->SetPlayerPageState(1);
        return true;
    }

    // The game's side of one frame: hits that start texts, health changes on every bar.
    void Feed() {
        ++Frame;
        for (int k = 0; Tips->CurrentNumberOfTexts() < TEXTS && k < TEXTS; ++k) {
            const float x = -280.0f + static_cast<float>((Frame * 37 + k * 53) % 560);
            const float y = -500.0f + static_cast<float>((Frame * 29 + k * 71) % 1000);
            Tips->ShowTip(TipType::Health, 1 + (Frame + k) % 250, {x, y}, nullptr);
        }
        for (int i = 0; i < BARS; ++i) {
            Bars[i]->UpdateValue(static_cast<float>(100 - (Frame + i) % 100), 100);
            Bars[i]->FlashTime(DT);
        }
        if (Frame % 30 == 0) Bank->UpdateHaveCoins(Frame);
    }

    void Drop() {
        HudScene::Instance().Clear();
        zv::UiSystem::SetDefaultWorldCamera(nullptr);
        PlayerManager::Instance()->ClearPlayer();
        RunHooks::Instance().Clear();
        RunData::ResetRunStatics();
        zv::ResetEngine();
    }
};

// Runs past a round of every label, so the pools and the rendered lines stand, then times
// the frames; returns the allocations per timed frame.
template <class Frame> double TimeFrames(benchmark::State& state, Frame& frame) {
    for (int i = 0; i < 600; ++i)
        frame();
    long long allocs = 0, frames = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        frame();
        allocs += AllocationCount() - before;
        ++frames;
    }
    return static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
}

void BM_HudFrame(benchmark::State& state) {
    BusyHud scene;
    if (!scene.Build()) {
        state.SkipWithError("the in-run face does not load");
        return;
    }
    zv::Renderer renderer;
    const int width = static_cast<int>(state.range(0));
    if (!renderer.CreateOffscreen(width, width * 1136 / 640)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    renderer.SetContentRoot((fs::path(ZV_SOURCE_DIR) / "content").string());
    auto frame = [&] {
        scene.Feed();
        zv::MainLoop::Frame(DT);
        renderer.BeginFrame(zv::Color::Black());
        zv::UiRenderer::DrawAll(renderer, &scene.Camera);
    };
    const double allocsPerFrame = TimeFrames(state, frame);
    state.counters["texts"] = scene.Tips->CurrentNumberOfTexts();
    state.counters["bars"] = BARS;
    state.counters["allocs/frame"] = allocsPerFrame;
    state.SetLabel("goal: 1 ms of our own work (the 160-wide frame), 0 allocs/frame");
    scene.Drop();
}
BENCHMARK(BM_HudFrame)->Arg(640)->Arg(160)->Unit(benchmark::kMicrosecond);

// The same frames without drawing: the hits and health changes, the texts' animation, the
// HUD's pop and the layout of every canvas.
void BM_HudFrameUpdateOnly(benchmark::State& state) {
    BusyHud scene;
    if (!scene.Build()) {
        state.SkipWithError("the in-run face does not load");
        return;
    }
    auto frame = [&] {
        scene.Feed();
        zv::MainLoop::Frame(DT);
        zv::UiSystem::UpdateLayout();
    };
    const double allocsPerFrame = TimeFrames(state, frame);
    state.counters["texts"] = scene.Tips->CurrentNumberOfTexts();
    state.counters["allocs/frame"] = allocsPerFrame;
    scene.Drop();
}
BENCHMARK(BM_HudFrameUpdateOnly)->Unit(benchmark::kMicrosecond);

} // namespace
