// The arena's whole simulation, headless and without drawing, over one wave: N monsters of
// the content, M player shots kept in flight besides the weapons' own, W weapons on the local player and AI
// players (W = 6: the local player alone; W = 160: the Live design point, the local player and 26 opponents),
// and S turrets of the content. Every configuration runs twice: in the real arena (the 2000 x 2000 map; the
// monsters chase the player as authored) and at constant density (the map's area grows with N as 2000 x 2000
// x N / 100, and the monsters wander to random points, so that a larger N measures the code and not a denser
// crowd).
//
// The frame runs the main loop's passes in the main loop's order, timed apart: update (the
// update dispatcher and Update hooks), fixed steps (the fixed-step passes without the
// physics), physics (the world step with the transforms pushed and pulled), event delivery
// (the trigger callbacks) and animation (the armature clock); the rest (routines, timers,
// tweens, late passes, the end of the frame) counts in the frame's total only. For each:
// mean, p95 and max in milliseconds per frame. Also the Box2D proxies (colliders in the
// world) and contacts per step, the instances made after the warm-up (units, shots and
// blasts) and the heap allocations per frame after the warm-up, counted by the benchmarks'
// shared allocation counter.
//
//   bench_arena_frame [--seconds 60] [--warmup 10] [--n 100,200,400,800] [--m 0,500,1000,2000]
//                     [--w 6,160] [--structures 50] [--arena real,constant]
//
// Prints one row per configuration, then the growth ratios t(2N)/t(N) at fixed M and
// t(2M)/t(M) at fixed N. Exits with 1 when a configuration cannot be built.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/ArmatureComponent.h"
#include "engine/anim/ArmatureFactory.h"
#include "engine/app/MainLoop.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/Tweens.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiEventSystem.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/MonsterController.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/projectiles/ProjectileTemplate.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/arena/structures/Structure.h"
#include "game/arena/structures/StructureTemplate.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/frame/UpdateManager.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/WeaponCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/SpawnData.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/MeleeWeaponStats.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"

#include "bench/support/AllocationCounter.h"

namespace {

// Each frame advances the game by this fixed step however long it takes to compute, so a slow
// configuration simulates the same time as a fast one.
constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr float REAL_HALF = 1000;
// Also the line between the modes: a W above it needs a second body and so the Live mode.
constexpr int WEAPONS_PER_BODY = 6;
constexpr const char* MONSTER = "Prefabs/Monsters/Monster_Crab";
// Not a content path: MakeMonsters registers its altered monster under this name.
constexpr const char* WANDERER = "Prefabs/Bench/Wanderer";
constexpr const char* LOCAL_PLAYER = "Prefabs/Player/LocalPlayer";
constexpr const char* AI_PLAYER = "Prefabs/Player/AIPlayer";
constexpr const char* TURRET = "Prefabs/Structures/Turret";
constexpr const char* SHOT = "Prefabs/Projectiles/Bullet";

// The game's collision layers.
constexpr const char* LAYERS = R"({
  "layers": ["Default", "Player", "AIPlayer", "Enemy", "Neutral", "Structure", "Wall",
             "Player_Weapon", "Enemy_Weapon", "Neutral_Weapon",
             "Player_Projectiles", "Enemy_Projectiles", "Neutral_Projectiles", "Pickup"],
  "matrix": {
    "Wall": ["Player", "AIPlayer", "Enemy", "Neutral"],
    "Enemy": ["Enemy"],
    "Player_Weapon": ["Enemy", "Neutral"],
    "Player_Projectiles": ["Enemy", "Neutral"],
    "Enemy_Weapon": ["Player", "AIPlayer"],
    "Enemy_Projectiles": ["Player", "AIPlayer"],
    "Neutral_Weapon": ["Player", "AIPlayer", "Enemy"],
    "Neutral_Projectiles": ["Player", "AIPlayer", "Enemy"],
    "Pickup": ["Pickup"]
  }})";

using Clock = std::chrono::steady_clock;

// main fills this by position, so the order of the fields matters.
struct Config {
    bool constantDensity = false;
    int N = 100;
    int M = 0;
    int W = 6;
    int S = 50;
};

// The phases of one frame, in milliseconds.
enum Phase { FRAME, UPDATE, FIXED, PHYSICS, EVENTS, ANIMATION, PHASES };
// In the order of Phase, whose last name, PHASES, is the count that sizes the arrays.
constexpr const char* PHASE_NAMES[PHASES] = {"frame", "update", "fixed", "physics", "events", "anim"};

struct Summary {
    double Mean = 0, P95 = 0, Max = 0;
};

// Sorts the caller's samples in place, so their frame order is gone afterwards. No samples give
// zeros.
Summary Summarise(std::vector<double>& v) {
    Summary s;
    if (v.empty()) return s;
    double sum = 0;
    for (double x : v)
        sum += x;
    s.Mean = sum / static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    // The sample 95 % of the way up the sorted list, rounded down: 50 samples give 47.5 and so
    // index 47, and 10 give 9.5 and so index 9, which is the maximum.
    s.P95 = v[std::min(v.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(v.size())))];
    s.Max = v.back();
    return s;
}

// Proxies, Contacts and InFlight are means of samples taken every 60 frames, Instances is a total
// over the measured frames, and AllocsPerFrame is a mean over all of them.
struct Result {
    Config C;
    Summary Phases[PHASES];
    double Proxies = 0;
    double Contacts = 0;
    double InFlight = 0;
    long long Instances = 0;
    double AllocsPerFrame = 0;
    long long Frames = 0;
};

// One frame of the main loop, pass by pass as MainLoop::Frame runs them, with each timed
// phase added to t.
void TimedFrame(double (&t)[PHASES]) {
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    const auto start = Clock::now();
    zv::Time::BeginFrame(FRAME_TIME);
    zv::Content::Update();
    zv::Audio::Update(FRAME_TIME);
    zv::RunStartPass();
    // A frame may owe no fixed step, one or several. The three phases inside the loop sum over the
    // steps, and a frame without a step adds nothing to them, which pulls their means down.
    const int steps = zv::Time::TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        zv::Time::BeginFixedStep();
        const auto a = Clock::now();
        zv::Physics2D::Simulate(zv::Time::FixedDeltaTime());
        const auto b = Clock::now();
        zv::Physics2D::DeliverEvents();
        const auto c = Clock::now();
        zv::RunFixedUpdatePass();
        const auto d = Clock::now();
        zv::Time::EndFixedStep();
        t[PHYSICS] += ms(a, b);
        t[EVENTS] += ms(b, c);
        t[FIXED] += ms(c, d);
    }
    const auto u0 = Clock::now();
    zv::RunUpdatePass();
    const auto u1 = Clock::now();
    // UI events fall between the readings, so they count in the frame's total but in neither
    // phase.
    zv::UiEventSystem::RunEvents();
    const auto a0 = Clock::now();
    zv::ArmatureComponent::AdvanceClocks();
    const auto a1 = Clock::now();
    zv::RunRoutinePass();
    zv::Timers::Instance().Update(zv::Time::DeltaTime(), zv::Time::UnscaledDeltaTime());
    zv::Tweens::Instance().Update(zv::Time::DeltaTime(), zv::Time::UnscaledDeltaTime());
    zv::RunLateUpdatePass();
    zv::RunGUIPass();
    zv::RunEndOfFramePass();
    const auto end = Clock::now();
    t[UPDATE] += ms(u0, u1);
    t[ANIMATION] += ms(a0, a1);
    t[FRAME] += ms(start, end);
}

// One arena for one configuration. It is built on the engine's and the game's shared instances, so
// two must not exist at once, and it is used in order: construct, Build, then frames. The shared
// state points back into this object, which therefore has to outlive the last frame.
class World {
public:
    explicit World(const Config& c) : m_C(c) {
        zv::Log::SetConsole(false);
        zv::ResetObjects();
        zv::MainLoop::Reset();
        zv::Physics2D::Reset();
        zv::Time::Reset();
        zv::Timers::Instance().Clear();
        // A fixed seed, so a configuration draws from the same random sequence in each run.
        zv::Random::Global().Seed(25);
        const std::filesystem::path content = std::filesystem::path(ZV_SOURCE_DIR) / "content";
        zv::Content::SetRoot(content);
        zv::Audio::SetContentRoot(content.string());
        zv::Physics2D::LoadLayers(LAYERS);
        zv::Physics2D::Install();
        // Area grows with N, so the half side grows with its root: N = 400 gives 1000 * sqrt(4) =
        // 2000, a 4000 x 4000 map with the same 40,000 square units for each monster as at N =
        // 100.
        m_Half = c.constantDensity ? REAL_HALF * std::sqrt(static_cast<float>(c.N) / 100.0f) : REAL_HALF;
    }
    // Clears the objects, hooks and roster in the body, while the stats, cards and difficulty they
    // were given still exist; the members go only after it. Run builds a World for each
    // configuration, so what stayed behind would leak into the next measurement.
    ~World() {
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
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        zv::Content::Reset();
    }

    // False, with the reason printed, when a piece of the content is missing.
    bool Build() {
        ServerGameConfig::Instance()->mGameMode =
            m_C.W > WEAPONS_PER_BODY ? ServerGameConfig::GameMode::Live : ServerGameConfig::GameMode::Single;
        auto data = std::make_shared<GameData>();
        data->FlashMaterial = "Materials/Flash";
        GameData::SetInstance(data);
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());
        // Far above the largest N of the default run, 800, so this limit does not come into play.
        m_Difficulty.CurMaxEnemies = 100000;
        RunData::Difficulty = &m_Difficulty;
        ArenaHooks& hooks = ArenaHooks::Instance();
        hooks.Clear();
        UpdateManager::Instance();
        zv::GameObject::Create("AudioManager")->AddComponent<AudioManager>();

        zv::GameObject* zoneObj = zv::GameObject::Create("SpawnZone");
        m_Zone = zoneObj->AddComponent<SpawnZone>();
        m_Zone->SetOutline({{-m_Half, -m_Half}, {m_Half, -m_Half}, {m_Half, m_Half}, {-m_Half, m_Half}});
        MakeWalls();

        m_Pool = ProjectilesPool::Create();
        if (!m_Pool || !m_Pool->DefaulPlayerProjectile) return Fail("the projectile pool's templates");
        if (!ProjectileTemplate::Ensure(SHOT)) return Fail(SHOT);

        zv::GameObject* spawnerObj = zv::GameObject::Create("EntitySpawnerManager");
        m_Spawner = spawnerObj->AddComponent<EntitySpawnerManager>();
        const std::optional<nlohmann::ordered_json> birth = zv::Content::LoadJson("Prefabs/EntityBirth");
        if (!birth) return Fail("Prefabs/EntityBirth");
        m_Spawner->EntityBirthTemplate = EntityBirth::RegisterTemplate("Prefabs/EntityBirth", *birth);
        Structure::InstallOn(*m_Spawner);
        // Captures this, so the hook is valid only until the destructor clears it.
        hooks.GetSpawner = [this] { return m_Spawner; };
        hooks.SetMatchState(MatchState::Playing);
        // Subscribed ahead of the set-up, so the count includes the starting units; Run subtracts
        // the value it reads after the warm-up.
        m_Spawner->OnEntitySpawn.Add([this](Unit*, EntityType) { ++m_UnitsMade; });

        // Players come first: MakePlayers runs eight whole frames, and these pass without a
        // monster or turret in the arena.
        if (!MakePlayers()) return false;
        if (!MakeMonsters()) return false;
        if (!MakeStructures()) return false;
        m_Shot.ProjectileTemplatePath = SHOT;
        // Speed 600 over a range of 600 gives a shot about one second of flight, so with M = 1000
        // Refill has some 17 a frame to replace, more when shots hit.
        m_Shot.ProjectileSpeed = 600;
        m_Shot.maxRange = 600;
        m_Shot.damage = 1;
        m_Shot.critChance = 0;
        m_Shot.knockback = 0;
        return true;
    }

    // Tops the shots in flight up to M free shots over what the weapons keep in flight.
    void Refill() {
        zv::Random& random = zv::Random::Global();
        // With M = 500 and 40 shots of the weapons' own the target is 540. It is a total, so a
        // frame in which the weapons fire less is made up with free shots. Before CountWeaponShots
        // has run, the weapons' share is zero.
        const auto target = static_cast<std::size_t>(m_C.M) + m_WeaponShots;
        while (m_Pool->InFlightCount() < target) {
            // Spread over the whole map, so at constant density a bigger N also thins the shots
            // out.
            const zv::Vec2 at{random.Range(-m_Half, m_Half), random.Range(-m_Half, m_Half)};
            WeaponService::SpawnProjectile(random.Range(-180.0f, 180.0f), m_Shot, at, {1, 0}, {}, nullptr,
                                           false);
        }
    }
    // Before any free shot: what the weapons keep in flight on their own.
    void CountWeaponShots() { m_WeaponShots = m_Pool->InFlightCount(); }

    long long Instances() const {
        return m_UnitsMade + m_Pool->CreatedProjectiles() + m_Pool->CreatedExplosions();
    }
    std::size_t InFlight() const { return m_Pool->InFlightCount(); }
    int Weapons() const {
        int n = 0;
        for (const auto& info : PlayerManager::Instance()->players)
            if (info && info->PlayerController)
                n += static_cast<int>(info->PlayerController->CurrentWeapons.size());
        return n;
    }
    int Monsters() const { return m_Spawner->LivingEnemyCount(); }
    int Structures() const { return static_cast<int>(m_Spawner->StructuresList.size()); }

private:
    // Returns false so a failing step can print and leave in one statement. The length is passed
    // along because a string_view need not end in a zero.
    bool Fail(std::string_view what) {
        std::fprintf(stderr, "bench_arena_frame: cannot build %.*s\n", static_cast<int>(what.size()),
                     what.data());
        return false;
    }

    void MakeWalls() {
        const int wall = zv::Physics2D::NameToLayer("Wall");
        // The walls lie outside the square with their inner faces on its edge. At h = 1000 the top
        // one is centred at y = 1025 and is 2100 x 50; the extra 2 * t closes the corners, which
        // the side walls leave open.
        const float h = m_Half, t = 50;
        const std::pair<zv::Vec2, zv::Vec2> walls[] = {
            {{0, h + t / 2}, {2 * h + 2 * t, t}},
            {{0, -h - t / 2}, {2 * h + 2 * t, t}},
            {{h + t / 2, 0}, {t, 2 * h}},
            {{-h - t / 2, 0}, {t, 2 * h}},
        };
        for (const auto& [at, size] : walls) {
            zv::GameObject* w = zv::GameObject::Create("Wall");
            w->SetLayer(wall);
            w->GetTransform().SetPosition({at, 0});
            w->AddComponent<zv::BoxCollider2D>(size);
        }
    }

    // The weapon cards: a gun and a spear, in turn.
    void MakeCards() {
        // The cards stay in m_Cards, because the players' weapons are added by plain pointer and
        // the cards must live as long as they do.
        for (int kind = 0; kind < 2; ++kind) {
            auto card = std::make_unique<WeaponCard>();
            card->CardNumber = 900 + kind;
            card->AttackType = kind == 0 ? AttackType::SHOOT : AttackType::THRUST;
            std::unique_ptr<WeaponStats> stats;
            if (kind == 0) {
                auto ranged = std::make_unique<RangedWeaponStats>();
                ranged->ProjectileTemplatePath = SHOT;
                ranged->ProjectileSpeed = 1500;
                ranged->maxRange = 400;
                stats = std::move(ranged);
            } else {
                stats = std::make_unique<MeleeWeaponStats>();
                stats->maxRange = 150;
            }
            stats->damage = 1;
            stats->coolDown = 30;
            stats->critChance = 0;
            card->Stats = std::move(stats);
            m_Cards.push_back(std::move(card));
        }
    }

    bool MakePlayers() {
        FirstPlayerController::RegisterTemplateClass();
        AIPlayerController::RegisterTemplateClass();
        if (!UnitTemplate::RegisterFromContent(LOCAL_PLAYER)) return Fail(LOCAL_PLAYER);
        if (!UnitTemplate::RegisterFromContent(AI_PLAYER)) return Fail(AI_PLAYER);
        MakeCards();
        m_PlayerStats.TemplatePath = LOCAL_PLAYER;
        m_PlayerStats.Speed = 380;
        m_PlayerStats.knockback_resistance = 1;

        PlayerManager& roster = *PlayerManager::Instance();
        roster.ClearPlayer();
        // Rounded up: W = 160 gives 165 / 6 = 27 bodies, 26 with six weapons and a last one with
        // four.
        const int bodies = (m_C.W + WEAPONS_PER_BODY - 1) / WEAPONS_PER_BODY;
        int weaponsLeft = m_C.W;
        for (int b = 0; b < bodies; ++b) {
            UserInfo* info = roster.AddPlayer(
                std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID + b, "p" + std::to_string(b)));
            info->RunData = std::make_unique<RunData>(info);
            RunData& run = *info->RunData;
            run.Reset(false);
            // Nobody dies in the benchmark: every hit still goes through the damage intake.
            run.Effects.SetInt(EffectKey::stat_max_hp, 900000);
            // Even slots take the gun and odd ones the spear, so a full body has three of each.
            for (int w = 0; w < std::min(WEAPONS_PER_BODY, weaponsLeft); ++w)
                run.AddWeapon(m_Cards[static_cast<std::size_t>(w % 2)].get(), false);
            weaponsLeft -= WEAPONS_PER_BODY;

            const bool local = b == 0;
            zv::GameObject* obj = zv::Prefabs::Instantiate(local ? LOCAL_PLAYER : AI_PLAYER);
            if (!obj) return Fail(local ? LOCAL_PLAYER : AI_PLAYER);
            zv::Random& random = zv::Random::Global();
            const zv::Vec2 at =
                local ? zv::Vec2{} : zv::Vec2{random.Range(-400.0f, 400.0f), random.Range(-400.0f, 400.0f)};
            obj->GetTransform().SetPosition({at, 0});
            auto* player = obj->GetComponent<PlayerController>();
            if (!player) return Fail("a player controller");
            // Linked both ways before the first frame runs; the loops below and Weapons find the
            // controller through info.
            player->Info = info;
            info->PlayerController = player;
            if (auto* ai = dynamic_cast<AIPlayerController*>(player)) {
                ai->SetOwnStats(m_PlayerStats);
                ai->InitAIData();
            } else {
                // The local player reads m_PlayerStats through this pointer, so the member has to
                // outlive it.
                player->Stats = &m_PlayerStats;
                m_Local = player;
            }
        }
        ArenaHooks::Instance().LocalPlayer = [this] { return m_Local; };
        // The bodies start, then the wave set-up; the local player makes its weapons one per
        // frame.
        zv::MainLoop::Frame(FRAME_TIME);
        for (const auto& info : roster.players)
            if (info && info->PlayerController) info->PlayerController->Init();
        // Seven frames: one for each of up to six weapons and one to spare.
        for (int i = 0; i <= WEAPONS_PER_BODY; ++i)
            zv::MainLoop::Frame(FRAME_TIME);
        return true;
    }

    bool MakeMonsters() {
        MonsterController::RegisterTemplateClass();
        MonsterKinds::RegisterAll();
        std::optional<nlohmann::ordered_json> doc = zv::Content::LoadJson(MONSTER);
        if (!doc) return Fail(MONSTER);
        const char* path = MONSTER;
        if (m_C.constantDensity) {
            // The same monster, wandering over the whole arena instead of chasing.
            (*doc)["fields"]["movement"] = nlohmann::ordered_json{{"kind", "TargetRandPosMovementBehavior"}};
            // The altered document gets a name of its own, so it does not take the place of the
            // chasing monster.
            path = WANDERER;
        }
        // Registered from the document in hand, since the content's own would not have the changed
        // movement.
        UnitTemplate::Register(path, std::move(*doc));
        m_MonsterStats.TemplatePath = path;
        // A billion health against hits of 1 damage keeps the monsters alive, so N holds through
        // the run.
        m_MonsterStats.Health = 1000000000;
        m_MonsterStats.HealthIncreaseEachWave = 0;
        m_MonsterStats.Speed = 150;
        m_MonsterStats.Damage = 1;
        m_MonsterStats.DamageIncreaseEachWave = 0;
        for (int i = 0; i < m_C.N; ++i) {
            // Drawn again until it is far enough from the origin, where the local player starts;
            // comparing squares spares the root. The zone has to reach beyond that distance, or no
            // draw would do.
            zv::Vec2 at;
            do
                at = m_Zone->GetRandomPointDistanceEdge(64);
            while (at.SqrLength() < EntitySpawnerManager::MIN_DIST_FROM_PLAYER_SQUARE);
            SpawnData* spawn = m_Spawner->GetSpawnData();
            spawn->InitData(EntityType::ENEMY, at, &m_MonsterStats);
            if (!m_Spawner->SpawnEntity(spawn)) return Fail(path);
        }
        return true;
    }

    bool MakeStructures() {
        // Leaves before the template is needed, so a run without turrets does not depend on it.
        if (m_C.S <= 0) return true;
        if (!StructureTemplate::Ensure(TURRET)) return Fail(TURRET);
        m_Turret.TemplatePath = TURRET;
        m_Turret.Stats = std::make_unique<RangedWeaponStats>();
        m_Turret.Stats->damage = 1;
        m_Turret.Stats->coolDown = 60;
        m_Turret.Stats->maxRange = 350;
        m_Turret.Stats->critChance = 0;
        m_Turret.Stats->ProjectileSpeed = 900;
        m_Turret.Stats->ProjectileTemplatePath = SHOT;
        zv::Random& random = zv::Random::Global();
        for (int i = 0; i < m_C.S; ++i) {
            // A fixed 1200 x 1200 square in both arenas, so at constant density the turrets stay
            // crowded in the middle while the map grows.
            const zv::Vec2 at{random.Range(-600.0f, 600.0f), random.Range(-600.0f, 600.0f)};
            SpawnData* spawn = m_Spawner->GetSpawnData();
            spawn->InitData(EntityType::STRUCTURE, at, &m_Turret);
            if (!m_Spawner->SpawnEntity(spawn)) return Fail(TURRET);
        }
        return true;
    }

    Config m_C;
    // Half the side of the square map, which is centred on the origin.
    float m_Half = REAL_HALF;
    DifficultyCard m_Difficulty;
    SpawnZone* m_Zone = nullptr;
    ProjectilesPool* m_Pool = nullptr;
    EntitySpawnerManager* m_Spawner = nullptr;
    Unit* m_Local = nullptr;
    // The spawner, the players and the weapons are handed pointers to the stats, turret and cards
    // here, so these are members and not locals of the Make methods.
    UnitStats m_PlayerStats;
    UnitStats m_MonsterStats;
    StructureEffect m_Turret;
    RangedWeaponStats m_Shot;
    std::vector<std::unique_ptr<WeaponCard>> m_Cards;
    // Zero until CountWeaponShots, half-way through the warm-up.
    std::size_t m_WeaponShots = 0;
    long long m_UnitsMade = 0;
};

// Builds, warms up and measures one configuration; the World dies on return, so the next call
// starts from reset state. Nothing is returned when Build fails.
std::optional<Result> Run(const Config& c, float seconds, float warmup) {
    World world(c);
    if (!world.Build()) return std::nullopt;
    // Warm: the bodies have met, the weapons have their targets, the pools have grown.
    const int warmFrames = std::max(1, static_cast<int>(warmup * 60.0f));
    // TimedFrame adds to its array, so the warm-up's times pile up here and are dropped.
    double scratch[PHASES] = {};
    // The first half without free shots, to learn what the weapons keep in flight.
    for (int i = 0; i < warmFrames; ++i) {
        // With 600 warm-up frames the count is taken once, at frame 300, just before the first
        // Refill; later the free shots could no longer be told from the weapons' own.
        if (i == warmFrames / 2) world.CountWeaponShots();
        if (i >= warmFrames / 2) world.Refill();
        TimedFrame(scratch);
    }

    Result r;
    r.C = c;
    const int frames = std::max(1, static_cast<int>(seconds * 60.0f));
    std::vector<double> samples[PHASES];
    for (auto& s : samples)
        s.reserve(static_cast<std::size_t>(frames));
    const long long instances0 = world.Instances();
    long long allocs = 0;
    double proxies = 0, contacts = 0, inFlight = 0;
    for (int f = 0; f < frames; ++f) {
        // Outside both the timing and the allocation count, so topping up adds nothing to those
        // figures directly; instances it makes do count in Instances.
        world.Refill();
        double t[PHASES] = {};
        const long long before = AllocationCount();
        TimedFrame(t);
        allocs += AllocationCount() - before;
        for (int p = 0; p < PHASES; ++p)
            samples[p].push_back(t[p]);
        // Sampled once a second: the walk over the contacts is not free.
        if (f % 60 == 0) {
            const zv::PhysicsStats s = zv::Physics2D::World().Stats();
            proxies += s.Colliders;
            contacts += s.Contacts;
            inFlight += static_cast<double>(world.InFlight());
        }
    }
    // Rounded up as sampling starts at frame 0: 3600 frames give 60 samples and 61 give 2.
    const double samplesTaken = static_cast<double>((frames + 59) / 60);
    for (int p = 0; p < PHASES; ++p)
        r.Phases[p] = Summarise(samples[p]);
    r.Proxies = proxies / samplesTaken;
    r.Contacts = contacts / samplesTaken;
    r.InFlight = inFlight / samplesTaken;
    r.Instances = world.Instances() - instances0;
    r.AllocsPerFrame = static_cast<double>(allocs) / static_cast<double>(frames);
    r.Frames = frames;
    // Only a warning: the row is still returned. The counts are read at the end, so a monster lost
    // on the way shows here too.
    if (world.Monsters() != c.N || world.Weapons() != c.W || world.Structures() != c.S)
        std::fprintf(stderr, "bench_arena_frame: built %d monsters, %d weapons, %d structures\n",
                     world.Monsters(), world.Weapons(), world.Structures());
    return r;
}

// Splits at the commas. atoi turns text that is no number into 0, so "6,,160" gives 6, 0 and 160,
// while a trailing comma adds nothing and an empty list gives no values.
std::vector<int> Ints(std::string_view list) {
    std::vector<int> out;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        out.push_back(std::atoi(std::string(list.substr(0, comma)).c_str()));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return out;
}

void PrintRow(const Result& r) {
    std::string line = fmt::format("{:<8} {:>4} {:>5} {:>4} {:>3}", r.C.constantDensity ? "constant" : "real",
                                   r.C.N, r.C.M, r.C.W, r.C.S);
    // Each cell is three numbers of width 6 with two spaces, 20 characters in all, the width the
    // heading in main uses.
    for (const Summary& s : r.Phases)
        line += fmt::format(" | {:6.3f} {:6.3f} {:6.3f}", s.Mean, s.P95, s.Max);
    line += fmt::format(" | {:6.0f} {:6.0f} {:6.0f} {:5d} {:7.3f}", r.Proxies, r.Contacts, r.InFlight,
                        r.Instances, r.AllocsPerFrame);
    std::puts(line.c_str());
    // Flushed row by row, so finished rows show during a long run and survive an abort.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    float seconds = 60, warmup = 10;
    // N doubles from value to value, and so does M after 0, which gives the growth table its
    // pairs. With both arenas the defaults make 2 * 2 * 4 * 4 = 64 configurations of 4200 frames
    // each.
    std::vector<int> ns = {100, 200, 400, 800}, ms = {0, 500, 1000, 2000}, ws = {6, 160};
    int structures = 50;
    std::vector<bool> arenas = {false, true};
    // Options are read as pairs of a name and a value; a last argument with no partner is not
    // looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view key = argv[i];
        const std::string_view value = argv[i + 1];
        if (key == "--seconds")
            seconds = std::strtof(argv[i + 1], nullptr);
        else if (key == "--warmup")
            warmup = std::strtof(argv[i + 1], nullptr);
        else if (key == "--n")
            ns = Ints(value);
        else if (key == "--m")
            ms = Ints(value);
        else if (key == "--w")
            ws = Ints(value);
        else if (key == "--structures")
            structures = std::atoi(argv[i + 1]);
        else if (key == "--arena")
            arenas = value == "real"       ? std::vector<bool>{false}
                     : value == "constant" ? std::vector<bool>{true}
                                           : std::vector<bool>{false, true};
        else {
            std::fprintf(stderr, "bench_arena_frame: unknown option %s\n", argv[i]);
            return 2;
        }
    }

    std::string head = fmt::format("{:<8} {:>4} {:>5} {:>4} {:>3}", "arena", "N", "M", "W", "S");
    for (const char* name : PHASE_NAMES)
        head += fmt::format(" | {:>20}", fmt::format("{} mean/p95/max", name));
    head += fmt::format(" | {:>6} {:>6} {:>6} {:>5} {:>7}", "proxy", "contct", "shots", "made", "alloc/f");
    std::puts(head.c_str());

    // Keyed by arena, W, N and M, which is not the field order of Config.
    std::map<std::tuple<bool, int, int, int>, double> means;
    for (bool constant : arenas)
        for (int w : ws)
            for (int n : ns)
                for (int m : ms) {
                    const Config c{constant, n, m, w, structures};
                    const std::optional<Result> r = Run(c, seconds, warmup);
                    // The first configuration that fails ends the program, so no growth table
                    // follows the rows printed so far.
                    if (!r) return 1;
                    PrintRow(*r);
                    means[{constant, w, n, m}] = r->Phases[FRAME].Mean;
                }

    // Growth: the frame's mean at 2N over N (fixed M), and at 2M over M (fixed N).
    for (const auto& [key, t] : means) {
        const auto [constant, w, n, m] = key;
        // 2.00 means time in proportion to N and 4.00 a quadratic cost. By default N = 100, 200
        // and 400 have a partner at twice their value; 800 finds none and prints nothing. The test
        // of t guards the division.
        if (auto it = means.find({constant, w, 2 * n, m}); it != means.end() && t > 0)
            std::printf("%s W=%d M=%d: t(N=%d)/t(N=%d) = %.2f\n", constant ? "constant" : "real", w, m, 2 * n,
                        n, it->second / t);
        // M = 0 is left out, as twice zero is the same configuration and its ratio would be 1.
        if (m > 0)
            if (auto it = means.find({constant, w, n, 2 * m}); it != means.end() && t > 0)
                std::printf("%s W=%d N=%d: t(M=%d)/t(M=%d) = %.2f\n", constant ? "constant" : "real", w, n,
                            2 * m, m, it->second / t);
    }
    return 0;
}
