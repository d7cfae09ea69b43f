// Opening a screen from its loaded asset, as the screen manager shows a screen the first
// time: build the tree, the screen's Setup (which binds its references) and Init, and the
// first layout. The goal is 5 ms per screen; each screen of the game adds a case here.
//
// Cases: the fixture screen of the shared widgets (two tabs, a no-drag list with a
// line-feed grid of fifteen slots, a close and a confirm button on keys); the pause panel
// over a run of eight cards, opened with a tier-3 weapon's detail filled; the stats panel
// with its sixteen rows refreshed; the in-run HUD over a run, started (its counters, bars
// and level filled from the run).
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ui/ScreenBenchWorld.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiBinder.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/CurrentSettings.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/UISelectButton.h"
#include "game/ui/controls/MyGridLayout.h"
#include "game/ui/controls/ScrollViewNoDrag.h"
#include "game/ui/hub/UIWarehouse.h"
#include "game/ui/hud/UIPlayerBank.h"
#include "game/ui/menus/MenuSettings.h"
#include "game/ui/menus/UIMenuBase.h"
#include "game/ui/panels/ItemStatsPanel.h"
#include "game/ui/panels/UICardList.h"
#include "game/ui/panels/UIMenuPause.h"
#include "game/ui/panels/UIPlayerAttributes.h"

namespace {

namespace fs = std::filesystem;

using screenbench::DropWorld;
using screenbench::GameScreen;
using screenbench::LoadAsset;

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
    screenbench::TimeOpens(state, *asset, [](zv::GameObject& root) -> const char* {
        FixtureMenu* screen = root.AddComponent<FixtureMenu>();
        screen->Setup();
        if (!screen->Bound) return "the fixture screen does not bind";
        root.SetActive(true);
        zv::RunStartPass();
        screen->Init();
        return nullptr;
    });
    zv::ResetObjects();
    zv::UiSystem::Reset();
}
BENCHMARK(BM_OpenFixtureScreen)->Unit(benchmark::kMillisecond);

// The game's content and a local participant owning a character, two copies of an item and
// five weapons; nullptr when the content does not load.
RunData* MakeRun() {
    RunData* run = screenbench::MakeWorld();
    if (!run) return nullptr;
    GameData* data = GameData::Instance();
    RunData::Difficulty = data->AllDifficulty[1].get();
    run->AddCharacter(data->AllCharacter[0].get());
    run->AddItem(data->AllProp[1].get());
    run->AddItem(data->AllProp[1].get());
    for (int tier : {1, 1, 2, 3, 4})
        run->AddWeapon(data->GetWeaponCard("Txt_Weapon_Name_Sabre", tier), false);
    return run;
}

void BM_OpenPausePanelWithDetail(benchmark::State& state) {
    RunData* run = MakeRun();
    auto asset = GameScreen("PausePanel");
    if (!run || !asset) {
        state.SkipWithError("the content or the pause panel does not load");
        return;
    }
    WeaponCard* detail = run->Weapons[3];
    for (auto _ : state) {
        UIMenuPause* pause = UIMenuPause::Create(*asset);
        if (!pause) {
            state.SkipWithError("the pause panel does not build");
            break;
        }
        zv::RunStartPass();
        // The list as it stands once filled, then the detail of one card.
        for (CardBase* card : run->Items)
            pause->UICardList->UpdateCardList(card, true);
        for (WeaponCard* weapon : run->Weapons)
            pause->UICardList->UpdateCardList(weapon, true);
        zv::RunStartPass();
        pause->ItemStatsPanel->UpdatePanelInfor(detail);
        if (pause->UICardList->WeaponItemList().size() != run->Weapons.size()) {
            state.SkipWithError("the card list did not fill");
            break;
        }
        zv::UiSystem::UpdateLayout();
        benchmark::DoNotOptimize(zv::UiSystem::DrawList().data());

        state.PauseTiming();
        zv::GameObject::DestroyImmediate(&pause->Owner().GetComponentInParent<zv::UiCanvas>()->Owner());
        zv::UiSystem::UpdateLayout();
        state.ResumeTiming();
    }
    state.SetLabel("goal: 5 ms per screen");
    DropWorld();
}
BENCHMARK(BM_OpenPausePanelWithDetail)->Unit(benchmark::kMillisecond);

void BM_OpenStatsPanel(benchmark::State& state) {
    RunData* run = MakeRun();
    auto asset = GameScreen("PlayerAttributes");
    if (!run || !asset) {
        state.SkipWithError("the content or the stats panel does not load");
        return;
    }
    screenbench::TimeOpens(state, *asset, [](zv::GameObject& root) -> const char* {
        UIPlayerAttributes* panel = root.GetComponent<UIPlayerAttributes>();
        if (!panel) return "the stats panel does not build";
        zv::RunStartPass();
        panel->ShowPage(true);
        return nullptr;
    });
    DropWorld();
}
BENCHMARK(BM_OpenStatsPanel)->Unit(benchmark::kMillisecond);

void BM_OpenHud(benchmark::State& state) {
    RunData* run = MakeRun();
    auto asset = GameScreen("UIGamePlayerUI");
    if (!run || !asset) {
        state.SkipWithError("the content or the HUD does not load");
        return;
    }
    run->Gold = 123;
    run->BonusGold = 7;
    screenbench::TimeOpens(state, *asset, [](zv::GameObject& root) -> const char* {
        UIPlayerBank* hud = root.GetComponent<UIPlayerBank>();
        if (!hud) return "the HUD does not build";
        hud->Setup();
        zv::RunStartPass();
        hud->Init();
        hud->SetPlayerPageState(1);
        return nullptr;
    });
    DropWorld();
}
BENCHMARK(BM_OpenHud)->Unit(benchmark::kMillisecond);

// The menu scene's screens as the screen manager opens them (built, Setup, started, Init)
// over the game's content: 0 the set-up page with its preview, 1 the main menu, 2 the
// language settings with the list open, 3 the set-up page with the Co-op ready room.
void BM_OpenMenuScreen(benchmark::State& state) {
    RunData* run = MakeRun();
    const int which = static_cast<int>(state.range(0));
    const char* names[] = {"MenuChoicePage", "MenuUI", "MenuSettings", "MenuChoicePage"};
    auto asset = GameScreen(names[which]);
    if (!run || !asset) {
        state.SkipWithError("the content or the screen does not load");
        return;
    }
    zv::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    zv::GameObject::Create("CurrentSettings")->AddComponent<CurrentSettings>();
    ServerGameConfig::Instance()->mGameMode =
        which == 3 ? ServerGameConfig::GameMode::Cooperation : ServerGameConfig::GameMode::Single;
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
    zv::RunStartPass();
    for (auto _ : state) {
        zv::GameObject* root = asset->Instantiate(&canvas->GetTransform());
        UIMenuBase* menu = root ? root->GetComponent<UIMenuBase>() : nullptr;
        if (!menu) {
            state.SkipWithError("the screen does not build");
            break;
        }
        menu->Setup();
        zv::RunStartPass();
        menu->Init();
        if (which == 2)
            if (auto* settings = dynamic_cast<MenuSettings*>(menu)) settings->languageSettings->Show();
        zv::UiSystem::UpdateLayout();
        benchmark::DoNotOptimize(zv::UiSystem::DrawList().data());

        state.PauseTiming();
        if (auto* settings = dynamic_cast<MenuSettings*>(menu)) settings->languageSettings->Hide();
        zv::GameObject::DestroyImmediate(root);
        zv::RunEndOfFramePass(); // the list and its blocker go at the end of a frame
        zv::UiSystem::UpdateLayout();
        state.ResumeTiming();
    }
    state.SetLabel("goal: 5 ms per screen");
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    DropWorld();
}
BENCHMARK(BM_OpenMenuScreen)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The rest-phase hub as the wave end opens it: built, Setup, started and shown, the wave-end
// set-up (prices, four new offers, the weapon list), the shop keeper's slots and the info panel
// of one offer with the stats panel; the panels' motion is not part of it.
void BM_OpenWarehouse(benchmark::State& state) {
    RunData* run = MakeRun();
    auto asset = GameScreen("UIWarehouse");
    if (!run || !asset) {
        state.SkipWithError("the content or the hub does not load");
        return;
    }
    run->Gold = 200;
    screenbench::TimeOpens(state, *asset, [](zv::GameObject& root) -> const char* {
        UIWarehouse* hub = root.GetComponent<UIWarehouse>();
        if (!hub) return "the hub does not build";
        hub->Setup();
        zv::RunStartPass();
        hub->Init();
        hub->SetData();
        hub->ShowItems(NPCType::ShopNPC);
        if (hub->ShopItems().empty()) return "the hub rolled no offers";
        const ShopItem& offer = hub->ShopItems()[0];
        hub->ShowCardInfor(offer.Card, offer.WaveValue, UIWarehouse::MENU_SHOP, nullptr);
        return nullptr;
    });
    DropWorld();
}
BENCHMARK(BM_OpenWarehouse)->Unit(benchmark::kMillisecond);

} // namespace
