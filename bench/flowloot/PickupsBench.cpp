// The wave's pickups with a full arena: 300 monsters alive round the player, and every
// 90 frames 50 coins and 20 consumables dropped from the pools round the local player and
// attracted at once; they fly, speed up and are taken by the player's pickup area (gold,
// experience, heals). Reports the pickups' walk per frame, the whole frame, and the heap
// allocations per frame of the whole frame, which must be 0.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/MonsterController.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/loot/WaveLoot.h"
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

// Builds a whole game arena inside one struct, runs it until it settles, then times single frames
// of it. The constructor fills process-wide services and hooks, many of which end up pointing back
// at the struct's own members, and the destructor empties them again. Each step goes through
// Frame, which drops a new batch when one is due, runs the engine's main loop and then walks the
// pickups. The benchmark body adds up time and allocations round that call and reports averages.
constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr int MONSTERS = 300;
constexpr int COINS = 50;
constexpr int CONSUMABLES = 20;
// At 60 frames a second this is 1.5 s between drops.
constexpr int CYCLE = 90;

// Hooks capture this, and the units and RunData::Difficulty hold addresses of members, so an Arena
// must stay where it was built. It also resets shared singletons on the way in and out, so two
// must not live at once.
struct Arena {
    Arena() {
        zv::Log::SetConsole(false);
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Timers::Instance().Clear();
        // The fixed seed makes draws from the global generator repeat from one run to the next.
        zv::Random::Global().Seed(28);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::Physics2D::LoadLayers(
            R"({"layers": ["Default", "Player", "Enemy", "Enemy_Weapon", "Wall", "Pickup"],
                                      "matrix": {"Enemy": ["Enemy"], "Enemy_Weapon": ["Player"],
                                                 "Wall": ["Player", "Enemy"], "Pickup": ["Pickup"]}})");
        zv::Physics2D::Install();

        PlayerManager::Instance()->ClearPlayer();
        UserInfo* info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        // Borrowed: the RunData belongs to the UserInfo, so this pointer is good only as long as
        // that record keeps it.
        run = info->RunData.get();
        run->Reset(false);
        run->Effects.SetInt(EffectKey::stat_max_hp, 1000000);
        auto data = std::make_shared<GameData>();
        data->FlashMaterial = "Materials/Flash";
        GameData::SetInstance(data);
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());
        difficulty.CurMaxEnemies = 1000;
        RunData::Difficulty = &difficulty;

        // The local player, without weapons, hurt once so that food comes to it.
        for (const char* path : {"Prefabs/Weapons/MeleeWeapon", "Prefabs/Weapons/RangedWeapon"})
            zv::Prefabs::Register(path, [](zv::GameObject& root, const nlohmann::ordered_json&) {
                root.AddComponent<WeaponBase>();
            });
        // The class and its template are registered first because the Instantiate below looks the
        // prefab up by path.
        FirstPlayerController::RegisterTemplateClass();
        UnitTemplate::RegisterFromContent("Prefabs/Player/LocalPlayer");
        player =
            zv::Prefabs::Instantiate("Prefabs/Player/LocalPlayer")->GetComponent<FirstPlayerController>();
        // The player has to stay put: Drop uses fixed positions, and the monsters' clear circle is
        // measured from the origin.
        playerStats.Speed = 0;
        player->Stats = &playerStats;
        player->Info = info;
        info->PlayerController = player;
        // Clearing comes before the hooks are set, or it would wipe them too.
        ArenaHooks::Instance().Clear();
        ArenaHooks::Instance().LocalPlayer = [this] { return player; };
        // One frame lets the new player's start hooks run before Init and the hit that follows.
        zv::MainLoop::Frame(FRAME_TIME);
        player->Init();
        player->TakeDamage(100, nullptr, false, false, nullptr, 1, true);

        zv::GameObject* zoneObj = zv::GameObject::Create("SpawnZone");
        auto* zone = zoneObj->AddComponent<SpawnZone>();
        // A square of 3000 by 3000 units centred on the origin.
        zone->SetOutline({{-1500, -1500}, {1500, -1500}, {1500, 1500}, {-1500, 1500}});
        MonsterController::RegisterTemplateClass();
        slime.TemplatePath = "Prefabs/Monsters/Monster_Slime";
        // Huge health and zero damage keep the fight from changing the load: the crowd isn't worn
        // down and the player isn't hurt by it.
        slime.Health = 1000000;
        slime.Speed = 60;
        slime.Damage = 0;
        spawner = zv::GameObject::Create("EntitySpawnerManager")->AddComponent<EntitySpawnerManager>();
        spawner->EntityBirthTemplate = EntityBirth::RegisterTemplate(
            "Prefabs/EntityBirth", *zv::Content::LoadJson("Prefabs/EntityBirth"));
        ArenaHooks::Instance().GetSpawner = [this] { return spawner; };
        for (int i = 0; i < MONSTERS; ++i) {
            zv::Vec2 at;
            // Draws again until the point lies at least 600 from the origin, comparing squares to
            // spare a root. (500, 300) gives 340,000, below 360,000, and is rejected; (500, 400)
            // gives 410,000 and is kept.
            do
                at = zone->GetRandomPointDistanceEdge(64);
            while (at.SqrLength() < 600.0f * 600.0f);
            SpawnData* spawn = spawner->GetSpawnData();
            spawn->InitData(EntityType::ENEMY, at, &slime);
            spawner->SpawnEntity(spawn);
        }

        loot.Player = player;
        loot.GoldSprites = {"sprites/pickups/coin", "sprites/pickups/coin_2", "sprites/pickups/coin_3"};
        loot.ConsumableSprite = "sprites/pickups/food";
        loot.FruitSprite = "sprites/pickups/fruit";
        loot.PickTemplate = PickupLoot::LoadTemplate();
        dropper.TemplatePath = "Prefabs/Bench/Dropper";
        dropper.CoinsDropped = COINS;
        UnitTemplate::Register(dropper.TemplatePath, nlohmann::ordered_json::parse(R"({
            "class": "Unit", "layer": "Default", "body": {"radius": 4}})"));
        // A bare unit that serves only as the origin of the coins; its stats carry the number to
        // drop, and the same unit is reused for each batch.
        source = zv::Prefabs::Instantiate(dropper.TemplatePath)->GetComponent<Unit>();
        source->Stats = &dropper;
    }
    // The pickups are let go while their game objects still exist. The hooks and run statics must
    // be emptied here, since they refer to members that die right after this body.
    ~Arena() {
        loot.ClearCache();
        zv::ResetObjects();
        zv::Physics2D::Reset();
        zv::MainLoop::Reset();
        zv::Timers::Instance().Clear();
        zv::ArmatureFactory::Instance().Clear();
        zv::Prefabs::Clear();
        ArenaHooks::Instance().Clear();
        PlayerHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        RunData::ResetRunStatics();
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
        zv::Content::Reset();
    }

    // 50 coins and 20 fruits round the player, each flying to it at once.
    void Drop() {
        source->Owner().GetTransform().SetPosition({300, 0, 0});
        loot.SpawnGold(source, EntityType::NEUTRAL);
        // The fruits form a column at x = -300, from y = 0 to y = 190, opposite the coins' source
        // at x = 300.
        for (int i = 0; i < CONSUMABLES; ++i)
            loot.OnStructureWantedToSpawnFruit({-300, static_cast<float>(i * 10)});
        zv::Transform* to = &player->Owner().GetTransform();
        // Covers whatever the loot lists at this moment, so a coin still flying from an earlier
        // drop is simply sent to the player again.
        for (const auto& p : loot.Golds())
            p->SetConsumablesAttractedBy(to);
        for (const auto& p : loot.Consumables())
            p->SetConsumablesAttractedBy(to);
    }

    // One frame: the engine's frame (physics, units, pickups taken), then the pickups' walk.
    double Frame(int f) {
        // The drop falls before the clock starts, so its cost is missing from the returned
        // nanoseconds but is part of the caller's whole-frame time and allocation count.
        if (f % CYCLE == 0) Drop();
        zv::MainLoop::Frame(FRAME_TIME);
        const auto start = std::chrono::steady_clock::now();
        loot.UpdatePickups();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    DifficultyCard difficulty;
    UnitStats playerStats;
    UnitStats slime;
    UnitStats dropper;
    RunData* run = nullptr;
    FirstPlayerController* player = nullptr;
    EntitySpawnerManager* spawner = nullptr;
    Unit* source = nullptr;
    WaveLoot loot;
};

void BM_PickupsWithAFullArena(benchmark::State& state) {
    Arena arena;
    // Warm: the pools hold every pickup a cycle needs, every path has run and the physics
    // buffers have grown to the crowd round the player.
    for (int f = 0; f < 12 * CYCLE; ++f)
        arena.Frame(f);
    long long allocs = 0;
    long long frames = 0;
    double pickupsNs = 0;
    double frameNs = 0;
    // Carries on from the warm-up's 1,080 frames, a multiple of CYCLE, so the first measured frame
    // is a drop.
    int f = 12 * CYCLE;
    for (auto _ : state) {
        const long long before = AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        // The walk's time is returned from inside the span timed here, so pickupsNs is a part of
        // frameNs and their ratio below is a true share.
        pickupsNs += arena.Frame(f++);
        frameNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        allocs += AllocationCount() - before;
        ++frames;
    }
    const auto n = static_cast<double>(frames);
    state.counters["monsters"] = static_cast<double>(arena.spawner->LivingEnemyCount());
    state.counters["pickups_ns/frame"] = pickupsNs / n;
    state.counters["frame_ns"] = frameNs / n;
    state.counters["pickups_share"] = pickupsNs / frameNs;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
    // This total, like the gold and level after it, has been building since the arena was made, so
    // it includes the warm-up.
    state.counters["pickups_made"] = static_cast<double>(arena.loot.MadeCount());
    state.counters["gold"] = static_cast<double>(arena.run->Gold);
    state.counters["level"] = static_cast<double>(arena.run->CurrentLevel);
}
// The fixed 900 iterations span ten full cycles, so the averages hold exactly one drop per 90
// frames; a count chosen by the library could cut a cycle short and shift them.
BENCHMARK(BM_PickupsWithAFullArena)->Unit(benchmark::kMicrosecond)->Iterations(CYCLE * 10);

} // namespace
