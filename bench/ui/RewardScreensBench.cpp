// Opening the screens of the diamonds and the level pass from their loaded assets: the lottery
// (bound, started and laid out, then opened on a full bar), the pass page's first frame and its
// whole ladder (the content's 30-level pass, 60 cells, one cell a frame in the game; here the
// 61 frames run back to back), and the end page with its stats panel and settlement. The goal
// is 5 ms per screen, as for the other screens; the whole ladder's figure spans its 61 frames.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/ui/ScreenBenchWorld.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/SaveManager.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/GameStoreData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/hub/UIGameReward.h"
#include "game/ui/menus/GamePass.h"
#include "game/ui/panels/UIGameFinish.h"

namespace {

using screenbench::GameScreen;

// The screen benchmarks' world with the pass records and the profile keeper.
SaveManager* MakeWorld() {
    if (!screenbench::MakeWorld() || !GameStoreData::Instance()) return nullptr;
    zv::GameObject* keep = zv::GameObject::Create("Keep");
    auto* keeper = keep->AddComponent<SaveManager>();
    keep->AddComponent<CurrentSettings>();
    zv::RunStartPass();
    return keeper;
}

void DropWorld() {
    zv::Tweens::Instance().Clear();
    zv::Timers::Instance().Clear();
    PlayerManager::Instance()->ClearPlayer();
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    zv::ResetObjects();
    zv::UiSystem::Reset();
}

// One frame's passes as far as the screens use them.
void Step() {
    zv::RunStartPass();
    zv::RunUpdatePass();
    zv::RunRoutinePass();
    zv::UiSystem::UpdateLayout();
    zv::RunEndOfFramePass();
}

template <class Opened> void Open(benchmark::State& state, const char* name, Opened opened) {
    auto asset = GameScreen(name);
    SaveManager* keeper = MakeWorld();
    if (!keeper || !asset) {
        state.SkipWithError("the content or the screen does not load");
        return;
    }
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
    for (auto _ : state) {
        zv::GameObject* root = asset->Instantiate(&canvas->GetTransform());
        if (!root || !opened(*root, *keeper)) {
            state.SkipWithError("the screen does not build");
            break;
        }
        benchmark::DoNotOptimize(zv::UiSystem::DrawList().data());

        state.PauseTiming();
        zv::GameObject::DestroyImmediate(root);
        zv::Tweens::Instance().Clear();
        zv::Timers::Instance().Clear();
        zv::UiSystem::UpdateLayout();
        state.ResumeTiming();
    }
    state.SetLabel("goal: 5 ms per screen");
    DropWorld();
}

void BM_OpenLottery(benchmark::State& state) {
    Open(state, "UIGameReward", [](zv::GameObject& root, SaveManager& keeper) {
        auto* reward = root.GetComponent<UIGameReward>();
        if (!reward) return false;
        keeper.state.DiamondCollect = UIGameReward::MAXDIAMOND;
        reward->Setup();
        Step();
        reward->ShowLottery();
        Step();
        return true;
    });
}
BENCHMARK(BM_OpenLottery)->Unit(benchmark::kMillisecond);

// The pass page at level 6 with two levels unlocked, set up.
STORE::GamePass* StartPassPage(zv::GameObject& root, SaveManager& keeper) {
    auto* page = root.GetComponent<STORE::GamePass>();
    if (!page) return nullptr;
    keeper.state.PassLevel = 6;
    keeper.state.UnlockedLevel = 2;
    page->Setup();
    return page;
}

void BM_OpenPassPage(benchmark::State& state) {
    Open(state, "MenuPassData", [](zv::GameObject& root, SaveManager& keeper) {
        STORE::GamePass* page = StartPassPage(root, keeper);
        if (!page) return false;
        Step(); // the first frame: bound, started, the first cell built and laid out
        return true;
    });
}
BENCHMARK(BM_OpenPassPage)->Unit(benchmark::kMillisecond);

void BM_OpenPassPageWholeLadder(benchmark::State& state) {
    Open(state, "MenuPassData", [](zv::GameObject& root, SaveManager& keeper) {
        STORE::GamePass* page = StartPassPage(root, keeper);
        if (!page) return false;
        for (int i = 0; i < 80 && !page->IsBuilt(); ++i)
            Step();
        return page->IsBuilt();
    });
}
BENCHMARK(BM_OpenPassPageWholeLadder)->Unit(benchmark::kMillisecond);

void BM_OpenEndPage(benchmark::State& state) {
    Open(state, "GameFinish", [](zv::GameObject& root, SaveManager&) {
        if (!root.GetComponent<UIGameFinish>()) return false;
        Step();
        return true;
    });
}
BENCHMARK(BM_OpenEndPage)->Unit(benchmark::kMillisecond);

} // namespace
