// The weapons' share of the arena's fixed step at the Live design point: 160 weapons (27
// bodies with six weapons each, ranged and melee in turn, minus two) over 300 monsters
// standing in their range, the game scene's projectile pool flying the shots. Every frame
// runs the whole main loop; the weapons' own ticks are timed apart. Reports milliseconds
// of the weapons' physics step, their whole cost per frame, the share of the frame they take, shots per
// second and heap allocations per shot once warm (which must be 0).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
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
#include "game/arena/weapons/WeaponBase.h"
#include "game/arena/weapons/WeaponTemplate.h"
#include "game/frame/UpdateManager.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"

#include "bench/support/AllocationCounter.h"

namespace {

// At the 0.02 s physics step a frame of 0.0167 s brings about 0.83 steps, so some frames run no
// FixedUpdate at all; that is why steps and frames are counted apart below.
constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr int WEAPONS = 160;
constexpr int MONSTERS = 300;

using Clock = std::chrono::steady_clock;

// The bodies' owner loop: ticks every weapon each frame and each physics step, last to
// first as a player character does, and times it.
class WeaponTicker : public zv::Component {
public:
    // Not owned: the weapons hang under the body objects. They stand in blocks of six, one block
    // per body, and the placing loop at the end of Arena's constructor relies on that order.
    std::vector<WeaponBase*> Weapons;
    double FixedSeconds = 0;
    double FrameSeconds = 0;
    long long Steps = 0;
    unsigned Hooks() const override { return zv::HookUpdate | zv::HookFixedUpdate; }

protected:
    void Update() override {
        const auto t0 = Clock::now();
        // The test comes before the decrement, so 160 weapons are visited from 159 down to 0 and
        // an empty list ends at once, though the index is unsigned.
        for (std::size_t i = Weapons.size(); i-- > 0;)
            Weapons[i]->OnUpdate();
        FrameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    void FixedUpdate() override {
        const auto t0 = Clock::now();
        for (std::size_t i = Weapons.size(); i-- > 0;)
            Weapons[i]->OnFixUpdate();
        FixedSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++Steps;
    }
};

// Builds the scene in its constructor and takes it down in its destructor. Units keep raw pointers
// to the stats held here and weapons are handed raw pointers to the cards, so an Arena must stay
// where it was built and outlive its objects.
struct Arena {
    Arena() {
        zv::Log::SetConsole(false);
        // The engine's state is global, and the benchmark library may call the benchmark function
        // several times while it looks for an iteration count, so each Arena begins by clearing
        // what came before.
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Timers::Instance().Clear();
        // Seeded before the first random position is drawn, so monsters and bodies stand in the
        // same places each time and timings can be compared.
        zv::Random::Global().Seed(160);
        zv::Content::SetRoot(std::filesystem::path(ZV_SOURCE_DIR) / "content");
        // Enemy is not paired with Enemy, so monsters that overlap don't push each other and the
        // contact solving of a crowd stays out of the frame time.
        zv::Physics2D::LoadLayers(R"({"layers": ["Default", "Player", "Enemy", "Player_Weapon",
                                                 "Player_Projectiles"],
            "matrix": {"Player_Weapon": ["Enemy"], "Player_Projectiles": ["Enemy"]}})");
        zv::Physics2D::Install();

        PlayerManager::Instance()->ClearPlayer();
        UserInfo* info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        run = info->RunData.get();
        GameData::SetInstance(std::make_shared<GameData>());
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());
        ArenaHooks& hooks = ArenaHooks::Instance();
        hooks.Clear();
        // The hook captures this Arena and must be cleared before the Arena is gone; the
        // destructor does so.
        hooks.RunDataOf = [this](const Unit*) { return run; };
        hooks.SetMatchState(MatchState::Playing);
        UpdateManager::Instance();

        ProjectileTemplate::Register("Prefabs/Bench/Shot", nlohmann::ordered_json::parse(R"({
            "class": "PlayerProjectile", "layer": "Player_Projectiles", "radius": 4,
            "fields": {"DestroyOnLeavingScreen": false}})"));
        pool = zv::GameObject::Create("ProjectilesPool")->AddComponent<ProjectilesPool>();
        pool->DefaulPlayerProjectile = zv::Prefabs::Find("Prefabs/Bench/Shot");
        WeaponTemplate::Register("Prefabs/Bench/Melee",
                                 nlohmann::ordered_json::parse(R"({"class": "MeleeWeapon"})"));
        WeaponTemplate::Register("Prefabs/Bench/Ranged",
                                 nlohmann::ordered_json::parse(R"({"class": "RangeWeapon"})"));

        // The monsters: standing targets that never die, spread over the bodies' reach.
        monsterStats.TemplatePath = "Prefabs/Bench/Monster";
        monsterStats.Health = 1000000000;
        UnitTemplate::Register(monsterStats.TemplatePath, nlohmann::ordered_json::parse(R"({
            "class": "Unit", "layer": "Enemy", "mirro_sprite_with_movement": false,
            "body": {"radius": 12}, "hurtbox": {"radius": 20}})"));
        for (int i = 0; i < MONSTERS; ++i) {
            zv::GameObject* obj = zv::Prefabs::Instantiate(monsterStats.TemplatePath);
            // Over this square 300 monsters come to about 46 within a range of 400 and 6 or 7
            // within 150. Bodies stand within 700 of the centre on each axis, so a melee circle
            // (700 + 150 = 850) stays inside the square.
            const zv::Vec2 at{zv::Random::Global().Range(-900.0f, 900.0f),
                              zv::Random::Global().Range(-900.0f, 900.0f)};
            obj->GetTransform().SetPosition({at, 0});
            auto* u = obj->GetComponent<Unit>();
            u->Stats = &monsterStats;
            u->Init();
            u->InitCurrentStats();
            // Set after InitCurrentStats, so that the call cannot put another speed over it.
            u->CurrentStats.speed = 0;
        }

        // The bodies and their weapons.
        bodyStats.TemplatePath = "Prefabs/Bench/Body";
        UnitTemplate::Register(bodyStats.TemplatePath, nlohmann::ordered_json::parse(R"({
            "class": "Unit", "layer": "Player", "mirro_sprite_with_movement": false})"));
        // cards[0] becomes the ranged card and cards[1] the melee one; the weapon loop picks them
        // by these indices. Two cards serve all 160 weapons.
        for (int kind = 0; kind < 2; ++kind) {
            auto card = std::make_unique<WeaponCard>();
            card->AttackType = kind == 0 ? AttackType::SHOOT : AttackType::THRUST;
            std::unique_ptr<WeaponStats> stats;
            if (kind == 0) {
                auto ranged = std::make_unique<RangedWeaponStats>();
                ranged->ProjectileTemplatePath = "Prefabs/Bench/Shot";
                ranged->ProjectileSpeed = 1500;
                ranged->maxRange = 400;
                stats = std::move(ranged);
            } else {
                stats = std::make_unique<MeleeWeaponStats>();
                stats->maxRange = 150;
            }
            stats->damage = 1;
            stats->coolDown = 30;
            card->Stats = std::move(stats);
            cards.push_back(std::move(card));
        }
        ticker = zv::GameObject::Create("Bodies")->AddComponent<WeaponTicker>();
        for (int w = 0; w < WEAPONS; ++w) {
            // A new body at w = 0, 6, 12 and so on up to 156, which makes 27. The first pass makes
            // one, so body is set before a weapon is hung on it.
            if (w % 6 == 0) {
                zv::GameObject* obj = zv::Prefabs::Instantiate(bodyStats.TemplatePath);
                const zv::Vec2 at{zv::Random::Global().Range(-700.0f, 700.0f),
                                  zv::Random::Global().Range(-700.0f, 700.0f)};
                obj->GetTransform().SetPosition({at, 0});
                body = obj->GetComponent<Unit>();
                body->Stats = &bodyStats;
                body->Init();
            }
            // Even weapons are ranged and odd ones melee: three of each on a full body, two of
            // each on the last, 80 and 80 in all.
            const bool ranged = w % 2 == 0;
            zv::GameObject* obj = zv::Prefabs::Instantiate(
                ranged ? "Prefabs/Bench/Ranged" : "Prefabs/Bench/Melee", &body->GetTransform());
            WeaponBase* weapon = obj->GetComponentInChildren<WeaponBase>(true);
            weapon->WeaponEnable(body, cards[ranged ? 0 : 1].get());
            ticker->Weapons.push_back(weapon);
        }
        for (std::size_t i = 0; i < ticker->Weapons.size(); i += 6) {
            // The last block begins at 156 and holds 160 - 156 = 4 weapons, so the span is cut
            // short there instead of running past the vector's end.
            const std::size_t n = std::min<std::size_t>(6, ticker->Weapons.size() - i);
            WeaponBase::SetWeaponsPos(std::span<WeaponBase* const>(ticker->Weapons.data() + i, n));
        }
    }
    ~Arena() {
        // Goes first: this destructor body runs before the members are destroyed, so the objects
        // are taken down while the stats, cards and run data they use still exist.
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

    long long Shots() const {
        long long n = 0;
        for (const WeaponBase* w : ticker->Weapons)
            n += w->NbShotsTaken();
        return n;
    }

    RunData* run = nullptr;
    UnitStats monsterStats;
    UnitStats bodyStats;
    Unit* body = nullptr;
    ProjectilesPool* pool = nullptr;
    WeaponTicker* ticker = nullptr;
    std::vector<std::unique_ptr<WeaponCard>> cards;
};

void BM_WeaponsStep(benchmark::State& state) {
    Arena arena;
    // Warm: every weapon has its targets, has attacked, and the pool has grown.
    for (int i = 0; i < 600; ++i)
        zv::MainLoop::Frame(FRAME_TIME);
    WeaponTicker& t = *arena.ticker;
    // The 600 warm-up frames, 10 seconds of game time, are taken out of the sums here, so the
    // ticker's totals and the loop's own cover the same frames.
    t.FixedSeconds = t.FrameSeconds = 0;
    t.Steps = 0;
    const long long shots0 = arena.Shots();
    long long allocs = 0, frames = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        const auto t0 = Clock::now();
        zv::MainLoop::Frame(FRAME_TIME);
        frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        allocs += AllocationCount() - before;
        ++frames;
    }
    const double shots = static_cast<double>(arena.Shots() - shots0);
    // A call with a single iteration may see no physics step; one in place of zero then gives 0 ms
    // rather than a division by zero.
    const double steps = static_cast<double>(std::max<long long>(1, t.Steps));
    state.counters["weapons"] = static_cast<double>(t.Weapons.size());
    state.counters["weapons_ms/step"] = 1000.0 * t.FixedSeconds / steps;
    // Steps and frame ticks are both spread over the frames: a step of 1.2 ms at 0.83 steps a
    // frame adds 1.0 ms.
    state.counters["weapons_ms/frame"] =
        1000.0 * (t.FixedSeconds + t.FrameSeconds) / static_cast<double>(frames);
    state.counters["share"] = (t.FixedSeconds + t.FrameSeconds) / std::max(1e-12, frameSeconds);
    state.counters["shots/frame"] = shots / static_cast<double>(frames);
    // The allocations are those of the whole frame, not just the weapons'. With no shots this
    // reads 0 whatever was allocated, so look at allocs/frame as well.
    state.counters["allocs/shot"] = shots > 0 ? static_cast<double>(allocs) / shots : 0.0;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}

} // namespace

BENCHMARK(BM_WeaponsStep)->Unit(benchmark::kMillisecond);
