#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Timers.h"
#include "game/arena/Unit.h"
#include "game/arena/UnitList.h"
#include "game/frame/UpdatableBase.h"
#include "game/rules/records/EntityType.h"

namespace zv {
class Scene;
class Transform;
} // namespace zv

class Entity;
class EntityBirth;
class SpawnData;
class StructureEffect;
class Unit;
class UnitStats;
class WaveData;
class WaveGroupData;

// The game scene's one spawner and the one ticker of every arena unit. Wave groups and the
// run's structures become pending spawns; one is released every third physics step as a
// flickering birth marker, and the marker's end makes the entity, taken from a pool per
// template or made new in the wave's cache scene. Each frame and physics step it ticks the
// birth markers, enemies, bosses, structures, neutrals and the roster's player characters,
// in that order. Its reference point for distances is the local player alone.
class EntitySpawnerManager : public UpdatableBase {
public:
    static constexpr int EDGE_MAP_DIST = 64;
    static constexpr int MAX_STRUCTURES = 50;
    static constexpr float MIN_DIST_FROM_PLAYER_SQUARE = 90000;
    static constexpr int SPAWN_DELAY = 3;
    // Spawn-point draws before the farthest one drawn is taken: a small map never hangs.
    static constexpr int MAX_SPAWN_POINT_TRIES = 16;
    static constexpr zv::Color m_Cornflower{0.392157f, 0.584314f, 0.929412f, 1};

    EntitySpawnerManager();
    ~EntitySpawnerManager() override;

    // The birth marker template.
    zv::PrefabId EntityBirthTemplate;
    // Raised once for every unit instance newly made, never for a pooled one taken again.
    zv::Event<Unit*, EntityType> OnEntitySpawn;
    // Enemies culled by the enemy cap since the last clean-up.
    int EnemiesRemovedForPerf = 0;
    // Structures spawned this wave that still stand (a dead one leaves for its pool).
    UnitList<Entity> StructuresList;
    // How a structure takes its kind's data when it spawns; the structures install it.
    std::function<void(Entity& structure, StructureEffect& data)> SetStructureData;

    void OnUpdate() override;
    void OnFixedUpdate() override;

    // Wave entry: the cache scenes, and the structure timer started.
    void EnterWave(WaveData* waveData);
    // Queues the units of a due spawn group. isEliteWave is not used.
    void OnGroupSpawnTimingReached(const WaveGroupData& data, bool isEliteWave);
    void AddEntityToSpawn(EntityType type, zv::Vec2 pos, UnitStats* stats);
    void AddEntityToSpawn(EntityType type, zv::Vec2 pos, StructureEffect* stats);
    // A monster asked for a monster: its marker shows at once, outside the queue and the
    // distance rule; none while the living enemies are at twice the enemy cap.
    void OnEnemyWatedToSpawnAnEnemy(UnitStats* unit, zv::Vec2 at_position);
    SpawnData* GetSpawnData();
    void SpawnEntityBirth(SpawnData* spawn);
    void OnEntityBirthTimeout(EntityBirth* entityBirth, SpawnData* data);
    // The entity made or taken for a record; none when its template cannot be had.
    Entity* SpawnEntity(SpawnData* data);
    void OnEnemyDied(Unit* enemy);
    void OnBossDied(Unit* boss);
    void OnNeutralDied(Unit* neutral);
    zv::Vec2 GetGroupData(const WaveGroupData& groupData);
    zv::Vec2 GetSpawnPosInArea(zv::Vec2 pos, int area, int dist_from_edge, bool edge_of_map);
    void OnStructureTimerTimeOut();
    // Wave end: the structure timer stopped, the queue emptied, every marker hidden and every
    // listed unit and structure removed.
    void CleanUpRoom();
    // Between waves, before the cache scenes go: every pool emptied.
    void ClearCache();
    // The transform of a random living listed monster (bosses are no candidates); none when
    // there is none other than ignore.
    zv::Transform* GetRandEnemy(const zv::Transform* ignore);
    // Every listed enemy, then every boss, into the caller's list (cleared first).
    void GetllAllEnemies(std::vector<Unit*>& into) const;
    // The same as a list of the spawner's own, refilled at each call and valid until the next.
    const std::vector<Unit*>& GetllAllEnemies();

    // What the tests and the wave service read.
    const UnitList<Unit>& Enemies() const { return m_Enemies; }
    const UnitList<Unit>& Bosses() const { return m_Bosses; }
    const UnitList<Unit>& Neutrals() const { return m_NeutralsList; }
    std::size_t QueuedCount() const { return m_QueueSize; }
    std::size_t BirthCount() const { return m_EntityBirth.size(); }
    const std::vector<EntityBirth*>& Births() const { return m_EntityBirth; }
    bool StructureTimerRunning() const;
    int LivingEnemyCount() const;
    std::size_t PooledCount() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Pool = RefQueue<Unit>;
    using StructurePool = RefQueue<Entity>;

    template <class P>
    P& GetPool(std::unordered_map<zv::PrefabId, std::unique_ptr<P>>& dir, zv::PrefabId key);
    Unit* GetPoolDateUnit(EntityType type, zv::PrefabId templ, Pool& pool, UnitList<Unit>& list);
    Entity* GetPoolDateEntity(zv::PrefabId templ, StructurePool& pool);
    // The template of a unit type, looked up once; a missing one logs its path once.
    zv::PrefabId TemplateOf(UnitStats& stats);
    // Dead structures leave the list for their pools.
    void ReturnDeadStructures();
    void UpdateUnit();
    void TickPlayers(bool fixedStep);
    void Enqueue(SpawnData* data);
    SpawnData* Dequeue();
    void Recycle(SpawnData* data);
    void MoveToScene(zv::GameObject* obj, zv::Scene* scene);
    zv::Vec2 LocalPlayerPosition(bool& has);
    void CullLiving(UnitList<Unit>& list, int count, bool dropLoot, bool countForPerf);

    zv::Scene* m_BirthesScene = nullptr;
    zv::Scene* m_EntitiesScene = nullptr;
    zv::Scene* m_UnitsScene = nullptr;
    zv::TimerHandle m_StructureTimer;
    // The local player character, taken when the spawner starts.
    zv::Ref<Unit> m_LocalPlayer;
    // Pending spawns, first in first out, in a ring that keeps its storage.
    std::vector<SpawnData*> m_QueueToSpawn;
    std::size_t m_QueueHead = 0;
    std::size_t m_QueueSize = 0;
    std::unordered_map<zv::PrefabId, std::unique_ptr<StructurePool>> m_StructuresPool;
    // The template each structure was made from: the pool it goes back to.
    std::unordered_map<const Entity*, zv::PrefabId> m_StructureTemplates;
    UnitList<Unit> m_Enemies;
    std::unordered_map<zv::PrefabId, std::unique_ptr<Pool>> m_EnemiesPool;
    UnitList<Unit> m_NeutralsList;
    // One pool per template, so a reused neutral never keeps another template's body.
    std::unordered_map<zv::PrefabId, std::unique_ptr<Pool>> m_NeutralsPool;
    UnitList<Unit> m_Bosses;
    std::unordered_map<zv::PrefabId, std::unique_ptr<Pool>> m_BossesPool;
    std::vector<EntityBirth*> m_EntityBirth;
    std::vector<zv::Ref<EntityBirth>> m_EntityBirthPool;
    std::vector<SpawnData*> m_SpawnDatasCache;
    // Every record ever made; the queue, markers and cache only point into it.
    std::vector<std::unique_ptr<SpawnData>> m_SpawnDatas;
    bool m_BaseStructuresSpawned = false;
    int m_CurSpawnDelay = 0;
    std::vector<Unit*> m_AllEnemies;
    // Unit types and structure kinds whose template is missing: logged once, then skipped.
    std::unordered_set<const void*> m_MissingTemplates;
    zv::Subscription m_WantedSpawn;
};
