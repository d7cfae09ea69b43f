// The projectile pool's frame: 2,000 player shots in flight over an arena of 500 monsters,
// fired through the weapon service from random points in random directions, each ending at
// its first hit or past its range and replaced the same frame. Reports the pool's pass over
// the shots in flight and the physics side (the query triggers against the monsters, the hits
// through the damage intake and the shots going back to the pool) in milliseconds per frame,
// and the heap allocations per shot once warm, which must be 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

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
#include "game/arena/Unit.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/projectiles/ProjectileTemplate.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/frame/AudioManager.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

#include "bench/support/AllocationCounter.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr float HALF = 1000;

struct Arena {
    Arena(int shots, int monsters) : target(static_cast<std::size_t>(shots)) {
        zv::Log::SetConsole(false);
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Timers::Instance().Clear();
        zv::Random::Global().Seed(142);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::Physics2D::LoadLayers(R"({"layers": ["Default", "Player", "Enemy", "Player_Projectiles"],
                                     "matrix": {"Player_Projectiles": ["Enemy"]}})");
        zv::Physics2D::Install();

        PlayerManager::Instance()->ClearPlayer();
        UserInfo* info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        GameData::SetInstance(std::make_shared<GameData>());
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());
        ArenaHooks::Instance().Clear();

        // Monsters that never die, standing on a jittered grid.
        monsterStats.TemplatePath = "Prefabs/Bench/Monster";
        monsterStats.Health = 1000000000;
        UnitTemplate::Register(monsterStats.TemplatePath, nlohmann::ordered_json::parse(R"({
            "class": "Unit", "layer": "Enemy", "mirro_sprite_with_movement": false,
            "body": {"radius": 16}, "hurtbox": {"radius": 24, "layer": "Enemy"}})"));
        zv::Random& random = zv::Random::Global();
        for (int i = 0; i < monsters; ++i) {
            zv::GameObject* obj = zv::Prefabs::Instantiate(monsterStats.TemplatePath);
            obj->GetTransform().SetPosition({random.Range(-HALF, HALF), random.Range(-HALF, HALF), 0});
            Unit* u = obj->GetComponent<Unit>();
            u->Stats = &monsterStats;
            u->Init();
            u->InitCurrentStats();
        }

        // The game scene's sound player: the hits queue their sounds on it.
        zv::GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        zv::GameObject* obj = zv::GameObject::Create("ProjectilesPool");
        pool = obj->AddComponent<ProjectilesPool>();
        pool->DefaulPlayerProjectile = ProjectileTemplate::Ensure("Prefabs/Projectiles/Bullet");
        stats.ProjectileTemplatePath = "Prefabs/Projectiles/Bullet";
        stats.ProjectileSpeed = 600;
        stats.maxRange = 600;
        stats.damage = 5;
        stats.critChance = 0.1f;
        stats.critDamage = 2;
        stats.knockback = 0;
    }
    ~Arena() {
        zv::ResetObjects();
        zv::Physics2D::Reset();
        zv::MainLoop::Reset();
        zv::Timers::Instance().Clear();
        zv::Prefabs::Clear();
        ArenaHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        RunData::ResetRunStatics();
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
        zv::Content::Reset();
    }

    // Tops the shots in flight up to the target; returns how many were fired.
    int Refill() {
        zv::Random& random = zv::Random::Global();
        int fired = 0;
        while (pool->InFlightCount() < target) {
            const zv::Vec2 at{random.Range(-HALF, HALF), random.Range(-HALF, HALF)};
            WeaponService::SpawnProjectile(random.Range(-180.0f, 180.0f), stats, at, {1, 0}, {}, nullptr,
                                           false);
            ++fired;
        }
        return fired;
    }

    std::size_t target;
    UnitStats monsterStats;
    RangedWeaponStats stats;
    ProjectilesPool* pool = nullptr;
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ProjectilesFrame(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto frame = [&](double& poolMs, double& physicsMs) {
        const int fired = arena.Refill();
        zv::Time::BeginFrame(FRAME_TIME);
        // The frame's start pass, as the main loop runs it (relaunched shots are started once).
        zv::RunStartPass();
        const auto t0 = Clock::now();
        zv::Time::BeginFixedStep();
        zv::Physics2D::Step(FRAME_TIME);
        zv::Time::EndFixedStep();
        const auto t1 = Clock::now();
        arena.pool->OnUpdate();
        const auto t2 = Clock::now();
        zv::RunEndOfFramePass();
        physicsMs += Ms(t1 - t0);
        poolMs += Ms(t2 - t1);
        return fired;
    };
    // Warm: every queue, list and physics table has grown to the wave's size.
    double warmPool = 0, warmPhysics = 0;
    for (int i = 0; i < 600; ++i)
        frame(warmPool, warmPhysics);
    double poolMs = 0, physicsMs = 0;
    long long allocs = 0, shots = 0, frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const long long before = AllocationCount();
        shots += frame(poolMs, physicsMs);
        allocs += AllocationCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["in_flight"] = static_cast<double>(arena.pool->InFlightCount());
    state.counters["pool_ms"] = poolMs / n;
    state.counters["physics_ms"] = physicsMs / n;
    state.counters["shots/frame"] = static_cast<double>(shots) / n;
    state.counters["allocs/shot"] = shots ? static_cast<double>(allocs) / static_cast<double>(shots) : 0.0;
    state.counters["made"] = arena.pool->CreatedProjectiles();
}

} // namespace

BENCHMARK(BM_ProjectilesFrame)
    ->Args({2000, 500})
    ->ArgNames({"shots", "monsters"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
