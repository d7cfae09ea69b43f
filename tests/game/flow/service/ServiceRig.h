/*
 * Builds the arena a wave-service test runs in and takes it down again. SetUp registers templates,
 * lays out the spawn square, makes spawner, player and service, and connects them by pointers and
 * hooks before one frame starts the service. A test then calls Release, runs frames until the
 * monsters are out and kills them with KillAll; healing and reward updates come back through
 * callbacks into Heals and Diamonds. Hooks and game mode outlive a single fixture, so TearDown
 * clears the flow and structure hooks and puts the mode and map scale back.
 */
#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/arena/EntityBirth.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/MonsterController.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/arena/structures/StructureHooks.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/service/MainService.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/records/WaveGroupData.h"
#include "game/rules/records/WaveUnitData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "tests/game/arena/players/PlayerRig.h"

// The wave service in a headless arena: the player rig's local player at the origin, the
// game scene's spawner over the 2000 x 2000 square with the fixtures' follower monsters, the
// pickup template on the pickup layer, and the service itself wired to both, as the scene
// builds it.
class ServiceRig : public PlayerRig {
public:
    static inline const char* FOLLOWER = "Prefabs/Monsters/Follower";

protected:
    void SetUp() override {
        PlayerRig::SetUp();
        // Each class is registered before its template is loaded.
        MonsterController::RegisterTemplateClass();
        LoadTemplate(FOLLOWER);
        AIPlayerController::RegisterTemplateClass();
        LoadTemplate(BOT);
        Follower.Name = "Follower";
        Follower.Settings = StatsOf(FOLLOWER);
        // The coin counts in the tests rest on this 2, and no consumables are mixed in with them.
        Follower.Settings.CoinsDropped = 2;
        Follower.Settings.can_drop_consumables = false;
        Difficulty.CurMaxEnemies = 100;
        // Run data gets the address of a member, which stays valid just as long as this fixture.
        RunData::Difficulty = &Difficulty;

        const float h = ARENA_HALF;
        zv::GameObject::Create("SpawnZone")
            ->AddComponent<SpawnZone>()
            ->SetOutline({{-h, -h}, {h, -h}, {h, h}, {-h, h}});
        std::optional<nlohmann::ordered_json> marker = zv::Content::LoadJson("Prefabs/EntityBirth");
        ASSERT_TRUE(marker);
        Spawner = zv::GameObject::Create("EntitySpawnerManager")->AddComponent<EntitySpawnerManager>();
        Spawner->EntityBirthTemplate = EntityBirth::RegisterTemplate("Prefabs/EntityBirth", *marker);
        ArenaHooks::Instance().GetSpawner = [this] { return Spawner; };

        ItemService::Instance()->PickTemplate = PickupLoot::TEMPLATE_PATH;
        PickupLoot::RegisterTemplate(PickupLoot::TEMPLATE_PATH, {{"layer", "Pickup"}, {"radius", 8}});
        Me = MakePlayer(100);
        Service = zv::GameObject::Create("MainService")->AddComponent<MainService>();
        Service->SpawnerManager = Spawner;
        Service->Player = Me;
        m_Heals = EventHelper::onHealingEffect.Add([this](int v, bool) { Heals.push_back(v); });
        FlowHooks::Instance().UpdateRewardSlider = [this](int d) { Diamonds += d; };
        // The service starts with the next frame.
        Frames(1);
    }

    void TearDown() override {
        // The callback writes into this fixture, so it is taken off before the members go.
        EventHelper::onHealingEffect.Remove(m_Heals);
        FlowHooks::Instance().Clear();
        StructureHooks::Instance().Clear();
        ServerGameConfig::Instance()->mGameMode = ServerGameConfig::GameMode::Single;
        SpawnZone::SetMapScale(1);
        PlayerRig::TearDown();
    }

    // A group of count followers anywhere in the arena, released at once.
    void Release(int count) {
        auto entry = std::make_unique<WaveUnitData>();
        // Equal bounds leave no spread in the group's size.
        entry->min_number = entry->max_number = count;
        entry->UnitData = &Follower;
        auto group = std::make_unique<WaveGroupData>();
        group->wave_units_data.push_back(entry.get());
        Spawner->OnGroupSpawnTimingReached(*group, false);
        // The spawner was handed plain pointers and monsters may come out in later frames, so both
        // records are kept until the fixture ends.
        m_Entries.push_back(std::move(entry));
        m_Groups.push_back(std::move(group));
    }

    // Kills every living monster through the damage intake; returns how many died.
    int KillAll() {
        std::vector<Unit*> alive;
        Spawner->GetllAllEnemies(alive);
        int killed = 0;
        for (Unit* u : alive)
            if (u && !u->IsDead) {
                u->TakeDamage(1000000, nullptr, false, false, nullptr, 1, true);
                // Counts a unit by its state after the hit, so one that survived isn't reported as
                // killed.
                killed += u->IsDead ? 1 : 0;
            }
        return killed;
    }

    MonsterSettings Follower;
    DifficultyCard Difficulty;
    EntitySpawnerManager* Spawner = nullptr;
    FirstPlayerController* Me = nullptr;
    MainService* Service = nullptr;
    std::vector<int> Heals;
    int Diamonds = 0;

private:
    std::vector<std::unique_ptr<WaveUnitData>> m_Entries;
    std::vector<std::unique_ptr<WaveGroupData>> m_Groups;
    zv::Subscription m_Heals;
};
