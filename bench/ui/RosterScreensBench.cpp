// Opening the rosters and the identity overlay from their loaded assets, as the screen manager
// shows a screen the first time: build the tree, Setup (which binds the references and, for the
// character roster, makes a slot per character), Init (the weapon roster fills its line-feed
// grid and types in the weapon's text) and the first layout. The goal is 5 ms per screen, as
// for the other screens.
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
#include "engine/store/Store.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/assets/UiScreenAsset.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/SaveData.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"
#include "game/ui/menus/UIMenuBase.h"

namespace {

namespace fs = std::filesystem;

using screenbench::DropWorld;
using screenbench::GameScreen;

// The game's world with the character whose five first weapons include two recommended ones;
// false when the content does not load.
bool MakeWorld() {
    if (!screenbench::MakeWorld()) return false;
    SaveData::Instance()->SetCurCharacterId(1001);
    return true;
}

void OpenScreen(benchmark::State& state, const char* name) {
    auto asset = GameScreen(name);
    if (!MakeWorld() || !asset) {
        state.SkipWithError("the content or the screen does not load");
        return;
    }
    screenbench::TimeOpens(state, *asset, [](zv::GameObject& root) -> const char* {
        auto* screen = root.GetComponent<UIMenuBase>();
        if (!screen) return "the screen does not build";
        screen->Setup();
        root.SetActive(true);
        zv::RunStartPass();
        screen->Init();
        zv::RunStartPass();
        return nullptr;
    });
    DropWorld();
}

void BM_OpenCharacterRoster(benchmark::State& state) {
    OpenScreen(state, "MenuLevelUp");
}
BENCHMARK(BM_OpenCharacterRoster)->Unit(benchmark::kMillisecond);

void BM_OpenWeaponRoster(benchmark::State& state) {
    OpenScreen(state, "MenuWeapon");
}
BENCHMARK(BM_OpenWeaponRoster)->Unit(benchmark::kMillisecond);

void BM_OpenIdentityOverlay(benchmark::State& state) {
    OpenScreen(state, "MenuRealName");
}
BENCHMARK(BM_OpenIdentityOverlay)->Unit(benchmark::kMillisecond);

} // namespace
