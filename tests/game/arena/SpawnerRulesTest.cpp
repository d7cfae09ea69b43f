#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/arena/Entity.h"
#include "game/arena/monsters/UnknownMonster.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/records/SpawnData.h"
#include "tests/game/arena/SpawnerRig.h"

namespace {

// A structure as the spawner sees one: an entity that can be initialised and removed.
class TestStructure : public Entity {
public:
    int Inits = 0;
    StructureEffect* Data = nullptr;
    void Init() override {
        Entity::Init();
        ++Inits;
    }
};

// A roster entry's body, recording its ticks.
class TickCounter : public Entity {
public:
    int Frames = 0, Steps = 0;
    void OnUpdate() override { ++Frames; }
    void OnFixUpdate() override { ++Steps; }
};

class SpawnerRules : public SpawnerRig {
protected:
    void SetUp() override {
        SpawnerRig::SetUp();
        zv::Prefabs::Register(STRUCTURE, [](zv::GameObject& root, const nlohmann::ordered_json&) {
            root.AddComponent<TestStructure>();
        });
        Spawner->SetStructureData = [](Entity& s, StructureEffect& e) {
            static_cast<TestStructure&>(s).Data = &e;
        };
    }
    void TearDown() override {
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        SpawnerRig::TearDown();
    }

    // Queued records of one group of the entry, made once per case from a clean queue.
    std::size_t Queued(WaveGroupData& group) {
        Spawner->CleanUpRoom();
        Spawner->OnGroupSpawnTimingReached(group, false);
        return Spawner->QueuedCount();
    }

    StructureEffect& Structure(int cooldown, int count) {
        auto e = std::make_unique<StructureEffect>();
        e->TemplatePath = STRUCTURE;
        e->SpawnCooldown = cooldown;
        e->value = count;
        Local->Effects.GetList<StructureEffect>(EffectKey::structures)->push_back(e.get());
        m_Structures.push_back(std::move(e));
        return *m_Structures.back();
    }

    static inline const char* STRUCTURE = "Prefabs/Structures/Test";

private:
    std::vector<std::unique_ptr<StructureEffect>> m_Structures;
};

} // namespace

TEST_F(SpawnerRules, TheNumberOfTriesFollowsTheEnemyCountRule) {
    struct Case {
        int count, number_of_enemies;
        std::size_t tries;
    };
    const Case cases[] = {
        {5, 0, 5}, {5, -100, 1}, {1, -50, 1}, {4, 150, 10}, {4, 100, 8}, {0, 150, 0},
    };
    for (const Case& c : cases) {
        Local->Effects.SetInt(EffectKey::number_of_enemies, c.number_of_enemies);
        EXPECT_EQ(Queued(Group(c.count)), c.tries) << c.count << " with " << c.number_of_enemies;
    }
}

TEST_F(SpawnerRules, ChanceTreesAndTheLastWavesBoss) {
    WaveGroupData& never = Group(5);
    never.wave_units_data[0]->spawn_chance = -1;
    EXPECT_EQ(Queued(never), 0u);

    // Live mode plants at least 15 more trees, three times the run's own.
    WaveGroupData& trees = Group(0);
    trees.wave_units_data[0]->UnitType = EntityType::NEUTRAL;
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Live;
    EXPECT_EQ(Queued(trees), 15u);
    Local->Effects.SetInt(EffectKey::trees, 7);
    EXPECT_EQ(Queued(trees), 21u);
    ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
    EXPECT_EQ(Queued(trees), 7u);

    // The last wave's boss group spawns one of its entries, both with "double_boss".
    WaveGroupData& bosses = Group(1);
    bosses.is_boss = true;
    bosses.wave_units_data.push_back(Group(1).wave_units_data[0]);
    for (WaveUnitData* u : bosses.wave_units_data)
        u->UnitType = EntityType::BOSS;
    RunData::NumberofWaves = 20;
    RunData::GameWave = 19;
    EXPECT_EQ(Queued(bosses), 1u);
    Local->Effects.SetInt(EffectKey::double_boss, 1);
    EXPECT_EQ(Queued(bosses), 2u);
    Local->Effects.SetInt(EffectKey::double_boss, 0);
    RunData::GameWave = 18;
    EXPECT_EQ(Queued(bosses), 2u);
}

TEST_F(SpawnerRules, EdgeGroupsAppearJustInsideTheBorder) {
    WaveGroupData& edge = Group(20);
    edge.spawn_edge_of_map = true;
    Spawner->OnGroupSpawnTimingReached(edge, false);
    ASSERT_EQ(Spawner->QueuedCount(), 20u);
    while (Spawner->QueuedCount() > 0) {
        Frames(1);
        for (EntityBirth* b : Spawner->Births())
            EXPECT_NEAR(Zone->DepthOf(b->m_SpawnData->SpawnPos), EntitySpawnerManager::EDGE_MAP_DIST, 1);
    }
}

// An unknown monster name is told once per wave: again at the next wave's entry, also when a
// new run enters a wave of the same number.
TEST_F(SpawnerRules, EachWaveEntryTellsAnUnknownMonsterNameAgain) {
    zv::Log::Capture log;
    RunData::GameWave = 0;
    Spawner->EnterWave(nullptr);
    LogUnknownMonsterOncePerWave("Test", "Nobody");
    LogUnknownMonsterOncePerWave("Test", "Nobody");
    EXPECT_EQ(log.Count("no monster named \"Nobody\""), 1u);
    RunData::ResetRunStatics();
    Spawner->EnterWave(nullptr);
    LogUnknownMonsterOncePerWave("Test", "Nobody");
    EXPECT_EQ(log.Count("no monster named \"Nobody\""), 2u);
}

// The first tick of a wave places every structure kind; a kind with a cooldown comes again
// at every second that is a multiple of it.
TEST_F(SpawnerRules, TheStructureTimerPlacesTheDueKinds) {
    Structure(-1, 1);
    StructureEffect& turret = Structure(10, 2);
    Spawner->EnterWave(nullptr);
    Flow.WaveTimer = 3;
    Frames(61);
    EXPECT_EQ(Spawner->QueuedCount() + Spawner->BirthCount(), 3u);
    Frames(200);
    ASSERT_EQ(Spawner->StructuresList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(static_cast<TestStructure*>(Spawner->StructuresList[i])->Data, nullptr);
    EXPECT_EQ(Spawner->Births().size(), 0u);

    Flow.WaveTimer = 10; // the turret is due again, the once-a-wave kind is not
    Frames(60);
    EXPECT_EQ(Spawner->QueuedCount() + Spawner->BirthCount(), 2u);
    Flow.WaveTimer = 11;
    Frames(120);
    std::size_t turrets = 0;
    for (std::size_t i = 0; i < Spawner->StructuresList.size(); ++i)
        if (static_cast<TestStructure*>(Spawner->StructuresList[i])->Data == &turret) ++turrets;
    EXPECT_EQ(turrets, 4u);
    EXPECT_EQ(Spawner->QueuedCount() + Spawner->BirthCount(), 0u);
}

// The cap of 50 counts standing structures; a dead one leaves the list for its pool.
TEST_F(SpawnerRules, TheStructureCapCountsStandingStructuresAndTheDeadArePooled) {
    StructureEffect& kind = Structure(-1, 0);
    for (int i = 0; i < 52; ++i) {
        SpawnData* d = Spawner->GetSpawnData();
        d->InitData(EntityType::STRUCTURE, {0, 0}, &kind);
        Spawner->SpawnEntity(d);
    }
    ASSERT_EQ(Spawner->StructuresList.size(), 52u);
    SpawnData* d = Spawner->GetSpawnData();
    d->InitData(EntityType::STRUCTURE, {400, 400}, &kind);
    Spawner->SpawnEntityBirth(d);
    int dead = 0;
    std::vector<TestStructure*> removed;
    for (std::size_t i = 0; i < Spawner->StructuresList.size(); ++i)
        if (auto* s = static_cast<TestStructure*>(Spawner->StructuresList[i]); s->IsDead)
            ++dead, removed.push_back(s);
    EXPECT_EQ(dead, 2);
    Frames(1);
    EXPECT_EQ(Spawner->StructuresList.size(), 50u);
    // The next one comes from the pool: no new instance.
    ASSERT_TRUE(FramesUntil([&] { return Spawner->StructuresList.size() == 51; }, 70));
    auto* latest = static_cast<TestStructure*>(Spawner->StructuresList[50]);
    EXPECT_TRUE(latest == removed[0] || latest == removed[1]);
    EXPECT_EQ(latest->Inits, 2);
    EXPECT_FALSE(latest->IsDead);
}

TEST_F(SpawnerRules, RosterBodiesAreTickedLastEachFrameAndStep) {
    auto* body = zv::GameObject::Create("Body")->AddComponent<TickCounter>();
    ArenaHooks::Instance().PlayerCharacter = [body](UserInfo&) -> Entity* { return body; };
    for (int i = 0; i < 30; ++i)
        Frames(1);
    EXPECT_EQ(body->Frames, 30);
    EXPECT_EQ(body->Steps,
              static_cast<int>(std::floor(zv::Time::TimeSinceStart() / zv::Time::FixedDeltaTime() + 1e-3f)));
}
