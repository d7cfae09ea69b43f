// The damage path of the arena: every hit of a weapon, projectile or explosion reaches its
// unit through the hurt box and the intake. 500 units each take one hit per frame for 600
// frames (crits, knockback, flashes, hit sounds queued, damage notifications heard), with
// the frames themselves (unit ticks, physics) run between the batches. Reports the time per
// hit and the heap allocations per hit, which must be 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/arena/UnitTemplate.h"
#include "game/frame/AudioManager.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"

#include "bench/support/AllocationCounter.h"

namespace {

constexpr int UNITS = 500;
constexpr int FRAMES = 600;
constexpr float FRAME_TIME = 1.0f / 60.0f;

struct Arena {
    Arena() {
        zv::Log::SetConsole(false);
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Random::Global().Seed(500);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        zv::Physics2D::LoadLayers(R"({"layers": ["Default", "Enemy", "Player_Weapon"],
                                      "matrix": {"Enemy": ["Enemy"], "Player_Weapon": ["Enemy"]}})");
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

        // The hit sounds: one short silent clip of every kind.
        zv::GameObject* sound = zv::GameObject::Create("AudioManager");
        AudioManager* audio = sound->AddComponent<AudioManager>();
        auto clip = zv::AudioClip::FromSamples("tick", 22050, 1, std::vector<std::int16_t>(64, 0));
        for (auto* list : {&audio->crit_sounds, &audio->hurt_sounds, &audio->player_hurt_sounds,
                           &audio->burn_sounds, &audio->dodge_sounds})
            list->push_back(clip);

        // The floating texts and hit particles hear every hit.
        ArenaHooks::Instance().Clear();
        ArenaHooks::Instance().FloatingTexts = [this](Unit*, int v, zv::Vec3, float, bool, bool, bool, bool,
                                                      float, HitType) { Heard += v; };

        stats.TemplatePath = "Prefabs/Monsters/Bench";
        stats.Health = 1000000;
        stats.Speed = 80;
        UnitTemplate::Register(stats.TemplatePath, nlohmann::ordered_json::parse(R"({
            "class": "Unit", "layer": "Enemy", "DataName": "Monster_Slime",
            "body": {"radius": 16}, "hurtbox": {"radius": 24}})"));
        units.reserve(UNITS);
        for (int i = 0; i < UNITS; ++i) {
            zv::GameObject* obj = zv::Prefabs::Instantiate(stats.TemplatePath);
            obj->GetTransform().SetPosition(
                {static_cast<float>(i % 25) * 70 - 875, static_cast<float>(i / 25) * 70 - 700, 0});
            Unit* u = obj->GetComponent<Unit>();
            u->Stats = &stats;
            u->Init();
            u->InitCurrentStats();
            u->CurrentStats.dodge = 0.1f;
            units.push_back(u);
        }
        zv::GameObject* weapon = zv::GameObject::Create("Weapon");
        weapon->SetLayer(zv::Physics2D::NameToLayer("Player_Weapon"));
        weapon->GetTransform().SetPosition({5000, 5000, 0});
        weapon->AddComponent<zv::CircleCollider2D>(10.0f)->SetIsTrigger(true);
        box = weapon->AddComponent<HitBox>();
        box->SetDamage(3, 0, 0.25f, 2.0f, std::nullopt, false);
        box->SetKnockBack({1, 0}, 4);
    }
    ~Arena() {
        zv::ResetObjects();
        zv::Physics2D::Reset();
        zv::MainLoop::Reset();
        zv::ArmatureFactory::Instance().Clear();
        ArenaHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
        zv::Content::Reset();
    }

    // One hit for every unit, as its hurt box would hand it over.
    void HitAll() {
        for (Unit* u : units)
            u->OnHurtBoxAreaEntered(*box);
    }
    void Frame() {
        zv::MainLoop::Frame(FRAME_TIME);
        for (Unit* u : units)
            u->OnUpdate();
    }

    UnitStats stats;
    std::vector<Unit*> units;
    HitBox* box = nullptr;
    long long Heard = 0;
};

void BM_UnitsTakeAHitEachPerFrame(benchmark::State& state) {
    Arena arena;
    // Warm-up: every slot has had its flash parameter and every queue its first sound.
    for (int i = 0; i < 10; ++i) {
        arena.HitAll();
        arena.Frame();
    }
    long long hitAllocs = 0;
    long long frameAllocs = 0;
    long long hits = 0;
    long long frames = 0;
    for (auto _ : state) {
        for (int f = 0; f < FRAMES; ++f) {
            const long long before = AllocationCount();
            arena.HitAll();
            hitAllocs += AllocationCount() - before;
            hits += UNITS;
            state.PauseTiming();
            const long long beforeFrame = AllocationCount();
            arena.Frame();
            frameAllocs += AllocationCount() - beforeFrame;
            ++frames;
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(arena.Heard);
    state.counters["ns/hit"] = benchmark::Counter(static_cast<double>(hits),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/hit"] = static_cast<double>(hitAllocs) / static_cast<double>(hits);
    state.counters["hits"] = static_cast<double>(hits);
    // The frames between the batches (unit ticks, physics, armatures, sounds), for reference.
    state.counters["allocs/frame"] = static_cast<double>(frameAllocs) / static_cast<double>(frames);
}
BENCHMARK(BM_UnitsTakeAHitEachPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same hits found by the physics: one weapon hit box rests in each unit's hurt box and is
// switched off and on every frame, as a weapon re-arms for each attack, so every physics step
// (5 in 6 frames at the 0.02 s step) brings 500 entries through the trigger events to the
// intake. Time per frame (the whole frame: unit ticks, physics, trigger events, intake).
void BM_HitsThroughTheHurtBoxes(benchmark::State& state) {
    Arena arena;
    std::vector<HitBox*> boxes;
    boxes.reserve(UNITS);
    long long heard = 0;
    for (Unit* u : arena.units) {
        zv::GameObject* weapon = zv::GameObject::Create("Weapon");
        weapon->SetLayer(zv::Physics2D::NameToLayer("Player_Weapon"));
        weapon->GetTransform().SetPosition(u->GetTransform().Position());
        weapon->AddComponent<zv::CircleCollider2D>(10.0f)->SetIsTrigger(true);
        HitBox* box = weapon->AddComponent<HitBox>();
        box->SetDamage(3, 0, 0.25f, 2.0f, std::nullopt, false);
        box->OnHitSomeThins = [&heard](Unit*) { ++heard; };
        boxes.push_back(box);
    }
    auto frame = [&] {
        for (HitBox* box : boxes) {
            box->DisableCollider();
            box->EnableCollider();
        }
        arena.Frame();
    };
    for (int i = 0; i < 10; ++i)
        frame();
    const long long heardBefore = heard;
    long long frames = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames);
    state.counters["hits/frame"] = static_cast<double>(heard - heardBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_HitsThroughTheHurtBoxes)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
