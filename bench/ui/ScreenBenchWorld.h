#pragma once
// What the screen-opening benchmarks share: the screen assets as the game loads them, and a
// world of the game's content with an in-memory store, English texts, the game's screen
// kinds and a local participant with a fresh run.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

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
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "game/ui/GameUiKinds.h"

namespace screenbench {

inline std::shared_ptr<zv::UiScreenAsset> LoadAsset(const std::filesystem::path& path,
                                                    const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return zv::UiScreenAsset::Parse(key, s.str());
}

// A screen of the game's content by name ("MenuWeapon").
inline std::shared_ptr<zv::UiScreenAsset> GameScreen(const std::string& name) {
    return LoadAsset(std::filesystem::path(ZV_SOURCE_DIR) / "content/ui" / (name + ".screen.json"),
                     "ui/" + name + ".screen");
}

// The local participant's run; nullptr when the content does not load.
inline RunData* MakeWorld() {
    zv::Log::SetConsole(false);
    zv::ResetObjects();
    zv::UiSystem::Reset();
    zv::Store::Instance().OpenInMemory();
    zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
    zv::Localization::LoadFromContent();
    zv::Localization::SetLanguage("en");
    ClientStaticConfig::ResetInstance();
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    PlayerManager::Instance()->ClearPlayer();
    UserInfo* info = PlayerManager::Instance()->AddPlayer(
        std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "bench"));
    info->RunData = std::make_unique<RunData>(info);
    info->RunData->Reset(false);
    RegisterGameUiKinds();
    return GameData::Instance() && ItemService::Instance() ? info->RunData.get() : nullptr;
}

// Times opening a screen: each round builds the asset under one canvas and opens it (`open`
// gives nullptr, or why it could not, which skips the benchmark), then lays it out. Taking it
// down again is not timed.
template <class Open> void TimeOpens(benchmark::State& state, zv::UiScreenAsset& asset, Open open) {
    zv::UiCanvas* canvas = zv::UiCanvas::Create("Canvas");
    for (auto _ : state) {
        zv::GameObject* root = asset.Instantiate(&canvas->GetTransform());
        if (const char* why = root ? open(*root) : "the screen does not build") {
            state.SkipWithError(why);
            break;
        }
        zv::UiSystem::UpdateLayout();
        benchmark::DoNotOptimize(zv::UiSystem::DrawList().data());

        state.PauseTiming();
        zv::GameObject::DestroyImmediate(root);
        zv::UiSystem::UpdateLayout();
        state.ResumeTiming();
    }
    state.SetLabel("goal: 5 ms per screen");
}

inline void DropWorld() {
    PlayerManager::Instance()->ClearPlayer();
    RunHooks::Instance().Clear();
    RunData::ResetRunStatics();
    zv::ResetObjects();
    zv::UiSystem::Reset();
}

} // namespace screenbench
