// Opening a screen from its loaded asset, as the screen manager shows a screen the first
// time: build the tree, the screen's Setup (which binds its references) and Init, and the
// first layout. The goal is 5 ms per screen; each screen of the game adds a case here.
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
#include "game/ui/menus/UIMenuBase.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<zv::UiScreenAsset> LoadAsset(const fs::path& path, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return zv::UiScreenAsset::Parse(key, s.str());
}

// The fixture screen's controller, as a screen of the game: Setup binds its tabs, list
// and grid and hooks the tabs up to each other once; Init shows the first tab on every show.
class FixtureMenu : public UIMenuBase {
public:
    bool Bound = false;

    void Setup() override {
        UIMenuBase::Setup();
        zv::UiBinder b(Owner(), "Fixture");
        b.Bind("Tabs/TabA", m_Tabs[0])
            .Bind("Tabs/TabB", m_Tabs[1])
            .Bind("List", m_List)
            .Bind("List/Viewport/Content", m_Grid);
        Bound = b.Ok();
        if (!Bound) return;
        for (UISelectButton* tab : m_Tabs)
            tab->Owner().GetComponent<zv::Button>()->OnClick.Add([this, tab] {
                for (UISelectButton* other : m_Tabs)
                    other->SetState(other == tab ? 1 : 0);
            });
    }
    void Init() override {
        m_Tabs[0]->SetState(1);
        m_Tabs[1]->SetState(0);
        m_Grid->SetLineFeedNum(5);
        m_List->SetVerticalNormalizedPosition(1);
        ZoomInWrapper();
    }

private:
    UISelectButton* m_Tabs[2] = {};
    ScrollViewNoDrag* m_List = nullptr;
    MyGridLayout* m_Grid = nullptr;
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
        FixtureMenu* screen = root ? root->AddComponent<FixtureMenu>() : nullptr;
        if (!screen) {
            state.SkipWithError("the fixture screen does not build");
            break;
        }
        screen->Setup();
        if (!screen->Bound) {
            state.SkipWithError("the fixture screen does not bind");
            break;
        }
        root->SetActive(true);
        zv::RunStartPass();
        screen->Init();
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
