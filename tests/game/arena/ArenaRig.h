#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/ArmatureFactory.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/app/MainLoop.h"
#include "engine/content/Content.h"
#include "engine/content/GraphReader.h"
#include "engine/core/FramePasses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Store.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/Entity.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/arena/UnitTemplate.h"
#include "game/frame/ArenaPointSource.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/rules/content/GameData.h"
#include "game/rules/content/ProgressData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunHooks.h"
#include "tests/game/arena/RigOwnerLoop.h"
#include "tests/support/EngineTest.h"

// The square arena's random points, for whoever asks the spawn area.
class RigArenaArea : public ArenaPointSource {
public:
    explicit RigArenaArea(float half) : m_Half(half) {}
    zv::Vec2 GetRandomPointDistanceEdge(float distance) override {
        const float h = std::max(0.0f, m_Half - distance);
        zv::Random& r = zv::Random::Global();
        return {r.Range(-h, h), r.Range(-h, h)};
    }
    zv::Vec2 GetRandomPointInsideCircle(zv::Vec2 center, float radius, float edge) override {
        const float h = std::max(0.0f, m_Half - edge - radius);
        center = {std::clamp(center.x, -h, h), std::clamp(center.y, -h, h)};
        return center + zv::Random::Global().InsideUnitCircle() * radius;
    }

private:
    float m_Half;
};

// Float draws taken from a script first (as fractions of the asked range), then from the
// seeded source; installed as the global source while it lives.
class ScriptedDraws : public zv::Random {
public:
    ScriptedDraws() : zv::Random(ArenaRigSeed()) { zv::Random::SetGlobal(this); }
    ~ScriptedDraws() override { zv::Random::SetGlobal(nullptr); }
    static std::uint64_t ArenaRigSeed() { return 19; }

    std::deque<float> Values;
    int Taken = 0;
    float Range(float minInclusive, float maxInclusive) override {
        if (Values.empty()) return zv::Random::Range(minInclusive, maxInclusive);
        const float v = Values.front();
        Values.pop_front();
        ++Taken;
        return minInclusive + v * (maxInclusive - minInclusive);
    }
    using zv::Random::Range;
};

// One damage notification as the HUD and the hit particles receive it.
struct TookDamageCall {
    Unit* unit = nullptr;
    int value = 0;
    zv::Vec3 direction;
    float amount = 0;
    bool is_crit = false, is_miss = false, is_dodge = false, is_protected = false;
    float effect_scale = 0;
    HitType hitType = HitType::NORMAL;
};

// What the run flow, the camera and the screens give the arena, recorded.
struct RunFlowStandIns {
    std::vector<std::pair<MatchState, bool>> MatchStateChanges;
    Unit* LocalPlayer = nullptr;
    int WaveTimer = 0;
    std::vector<TookDamageCall> FloatingTexts;
    std::vector<TookDamageCall> HitParticles;
    std::vector<std::pair<zv::Vec2, UnitStats*>> Focus;
};

// The arena test fixture every arena test extends: the headless driver at 1/60 s with the
// physics at its fixed step, one seeded random source, a 2000 x 2000 arena centred on 0,0
// with walls, the JSON unit templates of tests/fixtures/arena, a local participant with a
// fresh run, recording stand-ins for the run flow and first-sighting keys preset so no
// camera focus stops time.
class ArenaRig : public zv::test::EngineTest {
public:
    static constexpr float ARENA_HALF = 1000;
    static constexpr std::uint64_t SEED = 19;
    static inline const char* TREE = "Prefabs/Neutral/Tree";
    static inline const char* DUMMY = "Prefabs/Monsters/Dummy";

    static std::filesystem::path FixtureRoot() {
        return std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/arena";
    }

protected:
    // The shared engine fixture has reset the engine when the test was made.
    void SetUp() override {
        EngineTest::SetUp();
        zv::Random::Global().Seed(SEED);
        zv::Content::SetRoot(FixtureRoot());
        zv::Store::Instance().OpenInMemory();

        const std::optional<std::string> layers = zv::Content::LoadText("Layers.json");
        ASSERT_TRUE(layers && zv::Physics2D::LoadLayers(*layers));
        zv::Physics2D::Install();
        Driver = std::make_unique<zv::HeadlessDriver>();

        SetUpRun();
        SetUpContent();
        SetUpStandIns();
        MakeArena();
        for (const char* path : {TREE, DUMMY})
            LoadTemplate(path);
    }

    void TearDown() override {
        ExtensionsStatic::SetSpawnArea(nullptr);
        EventHelper::onMatchStateChange.Remove(m_MatchStateSub);
        Driver.reset();
        EngineTest::TearDown();
        ArenaHooks::Instance().Clear();
        RunHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        RunData::ResetRunStatics();
        GameData::SetInstance(nullptr);
        ItemService::SetInstance(nullptr);
        ProgressData::SetInstance(nullptr);
    }

    void SetUpRun() {
        RunData::ResetRunStatics();
        RunHooks::Instance().Clear();
        PlayerManager::Instance()->ClearPlayer();
        UserInfo* info = PlayerManager::Instance()->AddPlayer(
            std::make_shared<UserInfo>(PlayerManager::LOCAL_ACCOUNT_ID, "me"));
        info->RunData = std::make_unique<RunData>(info);
        info->RunData->Reset(false);
        Local = info->RunData.get();
    }

    void SetUpContent() {
        auto data = std::make_shared<GameData>();
        data->FlashMaterial = "Materials/Flash";
        GameData::SetInstance(data);
        ItemService::SetInstance(std::make_shared<ItemService>());
        ProgressData::SetInstance(std::make_shared<ProgressData>());
    }

    void SetUpStandIns() {
        ArenaHooks& hooks = ArenaHooks::Instance();
        hooks.Clear();
        m_MatchStateSub = EventHelper::onMatchStateChange.Add(
            [this](MatchState s, bool fromPause) { Flow.MatchStateChanges.emplace_back(s, fromPause); });
        hooks.LocalPlayer = [this] { return Flow.LocalPlayer; };
        hooks.GetCurrentTime = [this] { return Flow.WaveTimer; };
        hooks.FocusNewUnit = [this](zv::Vec2 p, UnitStats* s) { Flow.Focus.emplace_back(p, s); };
        hooks.FloatingTexts = Recorder(Flow.FloatingTexts);
        hooks.HitParticles = Recorder(Flow.HitParticles);
    }

    static ArenaHooks::TookDamageHandler Recorder(std::vector<TookDamageCall>& into) {
        return [&into](Unit* u, int v, zv::Vec3 d, float a, bool c, bool m, bool dg, bool p, float s,
                       HitType t) {
            into.push_back({u, v, d, a, c, m, dg, p, s, t});
        };
    }

    // The owner loop and four walls just outside the 2000 x 2000 square.
    void MakeArena() {
        zv::GameObject* root = zv::GameObject::Create("Arena");
        Loop = root->AddComponent<RigOwnerLoop>();
        const int wall = zv::Physics2D::NameToLayer("Wall");
        const float h = ARENA_HALF, t = 50;
        const std::pair<zv::Vec2, zv::Vec2> walls[] = {
            {{0, h + t / 2}, {2 * h + 2 * t, t}},
            {{0, -h - t / 2}, {2 * h + 2 * t, t}},
            {{h + t / 2, 0}, {t, 2 * h}},
            {{-h - t / 2, 0}, {t, 2 * h}},
        };
        for (const auto& [at, size] : walls) {
            zv::GameObject* w = zv::GameObject::Create("Wall");
            w->SetLayer(wall);
            w->GetTransform().SetParent(&root->GetTransform(), false);
            w->GetTransform().SetPosition({at, 0});
            w->AddComponent<zv::BoxCollider2D>(size);
        }
        ExtensionsStatic::SetSpawnArea(&m_Area);
    }

    // Registers the fixture template at path, keeps its unit stats and marks its kind as seen.
    UnitStats& LoadTemplate(const std::string& path) {
        std::optional<nlohmann::ordered_json> doc = zv::Content::LoadJson(path);
        EXPECT_TRUE(doc) << path;
        auto stats = std::make_unique<UnitStats>();
        if (doc) {
            if (auto s = doc->find("Stats"); s != doc->end()) {
                EXPECT_TRUE(zv::LoadGraph(s->dump(), path, *stats).Ok()) << path;
            }
            UnitTemplate::Register(path, *doc);
        }
        zv::Store::Instance().SetInt(stats->TemplatePath, 1);
        UnitStats& kept = *stats;
        m_Stats[path] = std::move(stats);
        return kept;
    }
    UnitStats& StatsOf(const std::string& path) { return *m_Stats.at(path); }

    // A unit of the template, placed, with its type's stats, initialised and ticked by the rig.
    template <class T = Unit> T* Spawn(const std::string& path, zv::Vec2 at = {}) {
        zv::GameObject* obj = zv::Prefabs::Instantiate(path);
        if (!obj) return nullptr;
        T* unit = obj->GetComponent<T>();
        if (!unit) return nullptr;
        obj->GetTransform().SetPosition({at, 0});
        unit->Stats = &StatsOf(path);
        unit->Init();
        Loop->Entities.emplace_back(unit);
        return unit;
    }

    // A weapon's hit box: a trigger circle on the player weapons' layer.
    HitBox* MakeHitBox(zv::Vec2 at, int damage = 1, float radius = 10, const char* layer = "Player_Weapon") {
        zv::GameObject* obj = zv::GameObject::Create("HitBox");
        obj->SetLayer(zv::Physics2D::NameToLayer(layer));
        obj->GetTransform().SetPosition({at, 0});
        obj->AddComponent<zv::CircleCollider2D>(radius)->SetIsTrigger(true);
        HitBox* box = obj->AddComponent<HitBox>();
        box->Damage = damage;
        return box;
    }

    // A stand-in for the local player character until the players come: a plain unit on the
    // players' layer that the run flow's stand-in reports as the local player.
    Unit* MakeLocalPlayer(zv::Vec2 at = {}) {
        zv::GameObject* obj = zv::GameObject::Create("LocalPlayer");
        obj->SetLayer(zv::Physics2D::NameToLayer("Player"));
        obj->GetTransform().SetPosition({at, 0});
        obj->AddComponent<zv::Rigidbody2D>(zv::BodyType::Dynamic);
        obj->AddComponent<zv::CircleCollider2D>(16.0f);
        Unit* player = obj->AddComponent<Unit>();
        Flow.LocalPlayer = player;
        return player;
    }

    int Frames(int n) { return Driver->RunFrames(n); }
    // One frame of another length than the driver's (fixed steps follow the scaled time).
    static void FrameOf(float dt) { zv::MainLoop::Frame(dt); }
    // Frames until done holds (at most max); true when it did.
    bool FramesUntil(const std::function<bool()>& done, int max) { return Driver->RunUntil(done, max); }

    std::unique_ptr<zv::HeadlessDriver> Driver;
    RigOwnerLoop* Loop = nullptr;
    RunData* Local = nullptr;
    RunFlowStandIns Flow;

private:
    RigArenaArea m_Area{ARENA_HALF};
    std::map<std::string, std::unique_ptr<UnitStats>> m_Stats;
    zv::Subscription m_MatchStateSub;
};
