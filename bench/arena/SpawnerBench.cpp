// The spawner's frame: N followers in the arena walk at the local player through their
// movement behaviour, crowd round it and touch it, ticked by the spawner each frame and
// physics step, with the physics world stepped in the same frame. Reports milliseconds per
// frame and heap allocations per frame once warm (which must be 0), at 100, 200, 400 and 800,
// with the monster bodies pushing each other (as in the game) and, to tell the spawner's own
// cost from the crowd's contact solving, passing through each other.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/MonsterController.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/Unit.h"
#include "game/arena/UnitTemplate.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/SpawnData.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"

#include "bench/support/AllocationCounter.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;

struct Arena {
    Arena(int followers, bool crowd) {
        zv::Log::SetConsole(false);
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Timers::Instance().Clear();
        zv::Random::Global().Seed(120);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::Physics2D::LoadLayers(crowd
                                      ? R"({"layers": ["Default", "Player", "Enemy", "Enemy_Weapon", "Wall"],
                                      "matrix": {"Enemy": ["Enemy"], "Enemy_Weapon": ["Player"],
                                                 "Wall": ["Player", "Enemy"]}})"
                                      : R"({"layers": ["Default", "Player", "Enemy", "Enemy_Weapon", "Wall"],
                                      "matrix": {"Enemy_Weapon": ["Player"], "Wall": ["Player", "Enemy"]}})");
        zv::Physics2D::Install();

        PlayerManager::Instance()->ClearPlayer();
        UserInfo* info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        auto data = std::make_shared<GameData>();
        data->FlashMaterial = "Materials/Flash";
        GameData::SetInstance(data);
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());
        difficulty.CurMaxEnemies = 1000;
        RunData::Difficulty = &difficulty;

        // The local player: a body that the touches hurt and that never dies.
        playerStats.TemplatePath = "Prefabs/Bench/Player";
        playerStats.Health = 100000000;
        playerStats.Speed = 0;
        UnitTemplate::Register(playerStats.TemplatePath, nlohmann::ordered_json::parse(R"({
            "class": "Unit", "layer": "Player", "mirro_sprite_with_movement": false,
            "body": {"radius": 16}, "hurtbox": {"radius": 24}})"));
        player = zv::Prefabs::Instantiate(playerStats.TemplatePath)->GetComponent<Unit>();
        player->Stats = &playerStats;
        player->Init();
        player->InitCurrentStats();
        ArenaHooks::Instance().Clear();
        ArenaHooks::Instance().LocalPlayer = [this] { return player; };

        zv::GameObject* zoneObj = zv::GameObject::Create("SpawnZone");
        zone = zoneObj->AddComponent<SpawnZone>();
        zone->SetOutline({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}});

        MonsterController::RegisterTemplateClass();
        slime.TemplatePath = "Prefabs/Monsters/Monster_Slime";
        slime.Health = 1000;
        slime.Speed = 150;
        slime.Damage = 1;
        zv::GameObject* obj = zv::GameObject::Create("EntitySpawnerManager");
        spawner = obj->AddComponent<EntitySpawnerManager>();
        spawner->EntityBirthTemplate = EntityBirth::RegisterTemplate(
            "Prefabs/EntityBirth", *zv::Content::LoadJson("Prefabs/EntityBirth"));
        ArenaHooks::Instance().GetSpawner = [this] { return spawner; };

        // The followers, made at once round the arena at least 300 from the player.
        for (int i = 0; i < followers; ++i) {
            zv::Vec2 at;
            do
                at = zone->GetRandomPointDistanceEdge(64);
            while (at.SqrLength() < EntitySpawnerManager::MIN_DIST_FROM_PLAYER_SQUARE);
            SpawnData* spawn = spawner->GetSpawnData();
            spawn->InitData(EntityType::ENEMY, at, &slime);
            spawner->SpawnEntity(spawn);
        }
    }
    ~Arena() {
        zv::ResetObjects();
        zv::Physics2D::Reset();
        zv::MainLoop::Reset();
        zv::Timers::Instance().Clear();
        zv::ArmatureFactory::Instance().Clear();
        zv::Prefabs::Clear();
        ArenaHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        RunData::ResetRunStatics();
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
        zv::Content::Reset();
    }

    DifficultyCard difficulty;
    UnitStats playerStats;
    UnitStats slime;
    Unit* player = nullptr;
    SpawnZone* zone = nullptr;
    EntitySpawnerManager* spawner = nullptr;
};

void BM_SpawnerFrame(benchmark::State& state) {
    const int followers = static_cast<int>(state.range(0));
    Arena arena(followers, state.range(1) != 0);
    // Warm: every body has walked, crowded and touched; the lists and the physics have grown.
    for (int i = 0; i < 600; ++i)
        zv::MainLoop::Frame(FRAME_TIME);
    long long allocs = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        zv::MainLoop::Frame(FRAME_TIME);
        allocs += AllocationCount() - before;
        ++frames;
    }
    state.counters["followers"] = static_cast<double>(arena.spawner->LivingEnemyCount());
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

} // namespace

// Second argument: 1 when the monster bodies collide with each other.
BENCHMARK(BM_SpawnerFrame)
    ->ArgsProduct({{100, 200, 400, 800}, {1, 0}})
    ->ArgNames({"followers", "crowd"})
    ->Unit(benchmark::kMillisecond);
