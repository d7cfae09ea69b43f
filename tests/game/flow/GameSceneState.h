#pragma once
// The process-wide state a game scene over the game's own content reads and leaves behind,
// set up and cleared in one place for the tests and the benchmarks that play the scene.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/anim/ArmatureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/store/Store.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"

namespace gamescene {

// The game's content folder for the loaders and the sounds, the settings store in memory, the
// global random source seeded and the run's statics fresh. Returns the sound folder it
// replaced, for ClearGameScene.
inline std::string UseGameContent(std::uint64_t seed) {
    zv::Random::Global().Seed(seed);
    const std::filesystem::path content = std::filesystem::path(ZV_SOURCE_DIR) / "content";
    zv::Content::SetRoot(content);
    std::string audioRoot = zv::Audio::ContentRoot();
    zv::Audio::SetContentRoot(content.string());
    zv::Store::Instance().OpenInMemory();
    RunData::ResetRunStatics();
    return audioRoot;
}

// Once the engine is reset: the scene registry, every layer's hooks, the participants, the
// run's statics and settings, the records loaded from content, the template factories and
// the physics world go; the sound folder is `audioRoot` again.
inline void ClearGameScene(const std::string& audioRoot) {
    zv::SceneManager::ClearRegistry();
    Reporter::SetSink({});
    FlowHooks::Instance().Clear();
    ArenaHooks::Instance().Clear();
    PlayerHooks::Instance().Clear();
    RunHooks::Instance().Clear();
    PlayerManager::Instance()->ClearPlayer();
    RunData::ResetRunStatics();
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    GameManager::GameIsRetry = false;
    ExtensionsStatic::SetSpawnArea(nullptr);
    GameData::SetInstance(nullptr);
    ItemService::SetInstance(nullptr);
    ProgressData::SetInstance(nullptr);
    zv::ArmatureFactory::Instance().Clear();
    zv::Prefabs::Clear();
    zv::Physics2D::Reset();
    zv::Audio::SetContentRoot(audioRoot);
}

} // namespace gamescene
