// Opening a screen from its loaded asset, as a screen is shown the first time: build the
// tree, bind the controller's references, its one-time set-up and its per-show start, and
// the first layout. The goal is 5 ms per screen; each screen of the game adds a case here.
//
// Cases: the fixture screen of the shared widgets (two tabs, a no-drag list with a
// line-feed grid of fifteen slots, a close and a confirm button on keys).
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Button.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<zv::UiScreenAsset> LoadAsset(const fs::path& path, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return zv::UiScreenAsset::Parse(key, s.str());
}

// What the fixture screen's controller does: binds its tabs, list and grid, hooks the
// tabs up to each other once, and shows the first tab on every show.
struct FixtureScreen {
    UISelectButton* Tabs[2] = {};
    ScrollViewNoDrag* List = nullptr;
    MyGridLayout* Grid = nullptr;

    bool Bind(zv::GameObject& root) {
        zv::UiBinder b(root, "Fixture");
        b.Bind("Tabs/TabA", Tabs[0])
            .Bind("Tabs/TabB", Tabs[1])
            .Bind("List", List)
            .Bind("List/Viewport/Content", Grid);
        return b.Ok();
    }
    void Setup() {
        for (UISelectButton* tab : Tabs)
            tab->Owner().GetComponent<zv::Button>()->OnClick.Add([this, tab] {
                for (UISelectButton* other : Tabs)
                    other->SetState(other == tab ? 1 : 0);
            });
    }
    void Init() {
        Tabs[0]->SetState(1);
        Tabs[1]->SetState(0);
        Grid->SetLineFeedNum(5);
        List->SetVerticalNormalizedPosition(1);
    }
};

void BM_OpenFixtureScreen(benchmark::State& state) {
    zv::Log::SetConsole(false);
    zv::ResetObjects();
    zv::UiSystem::Reset();
    zv::Content::SetRoot(fs::path(ZV_SOURCE_DIR) / "content");
    RegisterGameUiKinds();
    auto asset =
        LoadAsset(fs::path(ZV_SOURCE_DIR) / "tests/fixtures/gameui/Fixture.screen.json", "Fixture.screen");
    if (!asset) {
        state.SkipWithError("the fixture screen does not load");
        return;
    }
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
    for (auto _ : state) {
        zv::GameObject* root = asset->Instantiate(&canvas->GetTransform());
        FixtureScreen screen;
        if (!root || !screen.Bind(*root)) {
            state.SkipWithError("the fixture screen does not bind");
            break;
        }
        screen.Setup();
        zv::RunStartPass();
        screen.Init();
        zv::UiSystem::UpdateLayout();
        benchmark::DoNotOptimize(zv::UiSystem::DrawList().data());

        state.PauseTiming();
        zv::GameObject::DestroyImmediate(root);
        zv::UiSystem::UpdateLayout();
        state.ResumeTiming();
    }
    state.SetLabel("goal: 5 ms per screen");
    zv::ResetObjects();
    zv::UiSystem::Reset();
}
BENCHMARK(BM_OpenFixtureScreen)->Unit(benchmark::kMillisecond);

} // namespace
