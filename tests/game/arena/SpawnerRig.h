/*
 * Gives a test a running spawner that it can feed with groups and then step by frames. SetUp puts
 * the player, the cap and the zone in place, then creates the spawner and hands it to the arena
 * hooks. Group builds wave records on the heap and the fixture owns them, while Made notes what
 * the spawner announces, in order.
 */
#pragma once
#include "tests/game/arena/ArenaRig.h"

#include <memory>
#include <vector>

#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/MonsterController.h"
#include "game/arena/SpawnZone.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/records/WaveGroupData.h"
#include "game/rules/records/WaveUnitData.h"

// The arena rig with the game scene's spawner: the 2000 x 2000 square as the spawn zone, the
// birth marker and follower templates of the fixtures, a player stand-in at 0,0 as the local
// player, and a difficulty whose enemy cap the test sets.
class SpawnerRig : public ArenaRig {
public:
    static inline const char* FOLLOWER = "Prefabs/Monsters/Follower";
    static inline const char* STAND_IN = "Prefabs/Player/StandIn";

protected:
    void SetUp() override {
        ArenaRig::SetUp();
        MonsterController::RegisterTemplateClass();
        LoadTemplate(FOLLOWER);
        LoadTemplate(STAND_IN);
        Follower.Name = "Follower";
        Follower.Settings = StatsOf(FOLLOWER);

        Player = Spawn(STAND_IN, {0, 0});
        // A fatal failure leaves SetUp here and GoogleTest skips the test body; TearDown still
        // runs, so it must not rely on Zone or Spawner.
        ASSERT_NE(Player, nullptr);
        Player->InitCurrentStats();
        Flow.LocalPlayer = Player;

        Difficulty.CurMaxEnemies = 100;
        // The run data holds the address, so a test moves the cap later just by writing
        // Difficulty.CurMaxEnemies.
        RunData::Difficulty = &Difficulty;

        zv::GameObject* zoneObj = zv::GameObject::Create("SpawnZone");
        Zone = zoneObj->AddComponent<SpawnZone>();
        const float h = ARENA_HALF;
        Zone->SetOutline({{-h, -h}, {h, -h}, {h, h}, {-h, h}});

        std::optional<nlohmann::ordered_json> marker = zv::Content::LoadJson("Prefabs/EntityBirth");
        ASSERT_TRUE(marker);
        zv::GameObject* obj = zv::GameObject::Create("EntitySpawnerManager");
        Spawner = obj->AddComponent<EntitySpawnerManager>();
        Spawner->EntityBirthTemplate = EntityBirth::RegisterTemplate("Prefabs/EntityBirth", *marker);
        ArenaHooks::Instance().GetSpawner = [this] { return Spawner; };
        m_Spawned = Spawner->OnEntitySpawn.Add([this](Unit* u, EntityType t) { Made.emplace_back(u, t); });
    }

    void TearDown() override {
        // The map scale is static and would otherwise carry over into the next test.
        SpawnZone::SetMapScale(1);
        ArenaRig::TearDown();
    }

    // A group of count followers anywhere in the arena.
    WaveGroupData& Group(int count) {
        auto entry = std::make_unique<WaveUnitData>();
        // Equal bounds pin the random count; 0 makes a group that queues nothing.
        entry->min_number = entry->max_number = count;
        entry->UnitData = &Follower;
        auto group = std::make_unique<WaveGroupData>();
        // The group keeps a raw pointer; moving the unique_ptr into m_Entries leaves the entry at
        // the same address.
        group->wave_units_data.push_back(entry.get());
        m_Entries.push_back(std::move(entry));
        m_Groups.push_back(std::move(group));
        return *m_Groups.back();
    }

    // Counts all living enemies, whatever their template.
    int LivingFollowers() const { return Spawner->LivingEnemyCount(); }

    MonsterSettings Follower;
    DifficultyCard Difficulty;
    Unit* Player = nullptr;
    SpawnZone* Zone = nullptr;
    EntitySpawnerManager* Spawner = nullptr;
    std::vector<std::pair<Unit*, EntityType>> Made;

private:
    std::vector<std::unique_ptr<WaveUnitData>> m_Entries;
    std::vector<std::unique_ptr<WaveGroupData>> m_Groups;
    zv::Subscription m_Spawned;
};
