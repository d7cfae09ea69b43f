/*
 * Turns spawn requests into living entities. Waves and the structure timer put records in a ring
 * queue, fixed updates take them out at a steady pace, each record gets a flickering marker, and
 * the marker's timeout builds or reuses the body. Monsters that ask for another monster skip the
 * queue and go straight to a marker. Bodies are pooled by template: a unit returns through its
 * dead action, a structure through a sweep at the end of OnUpdate. EnterWave starts the structure
 * timer and CleanUpRoom stops it and empties the arena.
 */
#include "game/arena/EntitySpawnerManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntityBirth.h"
#include "game/arena/MonsterController.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/Unit.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/monsters/MonsterKinds.h"
#include "game/arena/monsters/UnknownMonster.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/effects/StructureEffect.h"
#include "game/rules/records/MonsterSettings.h"
#include "game/rules/records/SpawnData.h"
#include "game/rules/records/UnitStats.h"
#include "game/rules/records/WaveGroupData.h"
#include "game/rules/records/WaveUnitData.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"

namespace {

// Reads an effect's total for the current run; without a run it counts as 0, so callers need no
// check of their own.
int LocalInt(EffectKey key) {
    const RunData* run = RunData::Instance();
    return run ? run->Effects.GetInt(key) : 0;
}

void PlaceAt(Entity& entity, zv::Vec2 at) {
    if (entity.CachedTransform) entity.CachedTransform->SetPosition({at, 0});
}

// The arena's spawn area, or none: the group rules then fall back to the shared point source.
SpawnZone* Zone() {
    return SpawnZone::Instance();
}

zv::Vec2 RandomPoint(float distance) {
    if (SpawnZone* zone = Zone()) return zone->GetRandomPointDistanceEdge(distance);
    // The shared point source takes whole units, so a fractional distance is cut down here.
    return ExtensionsStatic::GetRandPos(static_cast<int>(distance));
}

} // namespace

EntitySpawnerManager::EntitySpawnerManager()
    : StructuresList(64), m_Enemies(1024), m_NeutralsList(128), m_Bosses(8) {
    // Sized, not just reserved: the ring's length is the modulus in Enqueue and Dequeue and is
    // doubled to grow, so it must not be 0.
    m_QueueToSpawn.resize(256);
    m_EntityBirth.reserve(256);
    m_EntityBirthPool.reserve(256);
    m_SpawnDatasCache.reserve(256);
    m_SpawnDatas.reserve(256);
    m_AllEnemies.reserve(1024);
}

EntitySpawnerManager::~EntitySpawnerManager() = default;

void EntitySpawnerManager::Awake() {
    UpdatableBase::Awake();
    MonsterKinds::RegisterAll();
    // From creation on, so no request made before the first frame is lost.
    m_WantedSpawn = EventHelper::onWantedToSpawnAnEnemy.Add(
        [this](UnitStats* unit, zv::Vec2 at) { OnEnemyWatedToSpawnAnEnemy(unit, at); });
}

void EntitySpawnerManager::Start() {
    ArenaHooks& hooks = ArenaHooks::Instance();
    if (Unit* player = hooks.LocalPlayer ? hooks.LocalPlayer() : nullptr) m_LocalPlayer = player;
}

// The event handler and the structure timer both capture this object, so both are released before
// it goes away.
void EntitySpawnerManager::OnDestroy() {
    UpdatableBase::OnDestroy();
    EventHelper::onWantedToSpawnAnEnemy.Remove(m_WantedSpawn);
    zv::Timers::Instance().Cancel(m_StructureTimer);
}

// Sets has to false and returns a zero vector when there is no player or it has no transform.
// Callers must test has, since the zero vector is also a real position.
zv::Vec2 EntitySpawnerManager::LocalPlayerPosition(bool& has) {
    // The player may be made after the spawner started: taken on first need then.
    if (!m_LocalPlayer) {
        const ArenaHooks& hooks = ArenaHooks::Instance();
        if (Unit* player = hooks.LocalPlayer ? hooks.LocalPlayer() : nullptr) m_LocalPlayer = player;
    }
    const Unit* player = m_LocalPlayer.Get();
    has = player && player->CachedTransform;
    return has ? player->CachedTransform->Position().XY() : zv::Vec2{};
}

// ---- ticks ----

void EntitySpawnerManager::OnUpdate() {
    // Last to first: a marker that hatches leaves the list during its own update.
    for (std::size_t i = m_EntityBirth.size(); i-- > 0;)
        if (i < m_EntityBirth.size()) m_EntityBirth[i]->FlickerUpdate();
    UpdateUnit();
    // Runs after the updates, so a structure that died during this frame's ticks is swept in the
    // same frame.
    ReturnDeadStructures();
}

void EntitySpawnerManager::UpdateUnit() {
    m_Enemies.Walk([](Unit* u) { u->OnUpdate(); });
    m_Bosses.Walk([](Unit* u) { u->OnUpdate(); });
    StructuresList.Walk([](Entity* e) { e->OnUpdate(); });
    m_NeutralsList.Walk([](Unit* u) { u->OnUpdate(); });
    TickPlayers(false);
}

// Ticks the players' bodies, which are in none of this class's lists. The count is taken once, so
// a player who joins during the loop waits for the next tick, and the second size test covers one
// who leaves.
void EntitySpawnerManager::TickPlayers(bool fixedStep) {
    const ArenaHooks& hooks = ArenaHooks::Instance();
    if (!hooks.PlayerCharacter) return;
    auto& players = PlayerManager::Instance()->players;
    const std::size_t n = players.size();
    for (std::size_t i = 0; i < n && i < players.size(); ++i) {
        if (!players[i]) continue;
        if (Entity* body = hooks.PlayerCharacter(*players[i])) {
            if (fixedStep)
                body->OnFixUpdate();
            else
                body->OnUpdate();
        }
    }
}

void EntitySpawnerManager::OnFixedUpdate() {
    UpdatableBase::OnFixedUpdate();
    // Lets at most one queued record through every SPAWN_DELAY fixed steps, which spreads a large
    // group over time. The counter restarts even when the queue is empty, so a fresh request may
    // wait up to a full delay.
    if (++m_CurSpawnDelay > SPAWN_DELAY - 1) {
        if (m_QueueSize > 0) SpawnEntityBirth(Dequeue());
        m_CurSpawnDelay = 0;
    }
    m_Enemies.Walk([](Unit* u) { u->OnFixUpdate(); });
    m_Bosses.Walk([](Unit* u) { u->OnFixUpdate(); });
    StructuresList.Walk([](Entity* e) { e->OnFixUpdate(); });
    TickPlayers(true);
}

// ---- the queue and its records ----

void EntitySpawnerManager::Enqueue(SpawnData* data) {
    if (m_QueueSize == m_QueueToSpawn.size()) {
        // Grow the ring, unrolled so the oldest record comes first again.
        std::vector<SpawnData*> bigger(m_QueueToSpawn.size() * 2);
        for (std::size_t i = 0; i < m_QueueSize; ++i)
            bigger[i] = m_QueueToSpawn[(m_QueueHead + i) % m_QueueToSpawn.size()];
        m_QueueToSpawn.swap(bigger);
        m_QueueHead = 0;
    }
    // The tail is derived from head and size: with head 250, size 10 and 256 slots, the record
    // goes to slot 260 % 256 = 4.
    m_QueueToSpawn[(m_QueueHead + m_QueueSize) % m_QueueToSpawn.size()] = data;
    ++m_QueueSize;
}

// Returns null on an empty queue; SpawnEntityBirth and Recycle both accept that.
SpawnData* EntitySpawnerManager::Dequeue() {
    if (m_QueueSize == 0) return nullptr;
    SpawnData* data = m_QueueToSpawn[m_QueueHead];
    m_QueueHead = (m_QueueHead + 1) % m_QueueToSpawn.size();
    --m_QueueSize;
    return data;
}

// m_SpawnDatas owns every record for good and m_SpawnDatasCache lists the free ones. Records are
// allocated one by one, so their addresses hold while the owning vector grows.
SpawnData* EntitySpawnerManager::GetSpawnData() {
    if (!m_SpawnDatasCache.empty()) {
        SpawnData* data = m_SpawnDatasCache.back();
        m_SpawnDatasCache.pop_back();
        return data;
    }
    m_SpawnDatas.push_back(std::make_unique<SpawnData>());
    return m_SpawnDatas.back().get();
}

// Hand a record back once only: there is no check for duplicates, and a record listed twice would
// be given to two requests at the same time. The stats are dropped so that a free record refers to
// nothing old.
void EntitySpawnerManager::Recycle(SpawnData* data) {
    if (!data) return;
    data->Stats = std::monostate{};
    m_SpawnDatasCache.push_back(data);
}

// Only queues the request. The marker comes later from OnFixedUpdate, and the body after the
// marker has run out.
void EntitySpawnerManager::AddEntityToSpawn(EntityType type, zv::Vec2 pos, UnitStats* stats) {
    SpawnData* data = GetSpawnData();
    data->InitData(type, pos, stats);
    Enqueue(data);
}

void EntitySpawnerManager::AddEntityToSpawn(EntityType type, zv::Vec2 pos, StructureEffect* stats) {
    SpawnData* data = GetSpawnData();
    data->InitData(type, pos, stats);
    Enqueue(data);
}

void EntitySpawnerManager::OnEnemyWatedToSpawnAnEnemy(UnitStats* unit, zv::Vec2 at_position) {
    if (!unit) return;
    // A chain of monsters that spawn monsters stops at twice the cap.
    const DifficultyCard* difficulty = RunData::Difficulty;
    // With CurMaxEnemies at 100, requests are refused from 200 living monsters on. Markers still
    // flickering are not in that count, and without a difficulty there is no limit.
    if (difficulty && LivingEnemyCount() >= 2 * difficulty->CurMaxEnemies) return;
    // Bypasses the queue, so the marker shows at once instead of waiting behind a wave's records.
    SpawnData* data = GetSpawnData();
    data->InitData(EntityType::ENEMY, at_position, unit);
    SpawnEntityBirth(data);
}

// ---- birth markers ----

void EntitySpawnerManager::SpawnEntityBirth(SpawnData* spawn) {
    if (!spawn) return;
    EntityBirth* marker = nullptr;
    // The pool holds references that can have gone empty since they were stored; those are thrown
    // away until a live marker turns up or the pool runs out.
    while (!marker && !m_EntityBirthPool.empty()) {
        marker = m_EntityBirthPool.back().Get();
        m_EntityBirthPool.pop_back();
    }
    if (!marker) {
        zv::GameObject* obj = EntityBirthTemplate ? zv::Prefabs::Instantiate(EntityBirthTemplate) : nullptr;
        marker = obj ? obj->GetComponent<EntityBirth>() : nullptr;
        if (!marker) {
            // Without a marker the entity appears unannounced rather than never.
            static bool logged = false;
            if (!logged) zv::Log::Error("EntitySpawnerManager: the birth marker template makes no marker");
            logged = true;
            if (obj) zv::GameObject::Destroy(obj);
            SpawnEntity(spawn);
            Recycle(spawn);
            return;
        }
        MoveToScene(obj, m_BirthesScene);
    }
    // From here on OnUpdate ticks the marker. It stays in this list until its timeout or
    // CleanUpRoom takes it out.
    m_EntityBirth.push_back(marker);

    // The colour has to be chosen before Show, which copies it to the sprite.
    switch (spawn->UnitType) {
    case EntityType::NEUTRAL:
        marker->Color = {0, 1, 0, 1};
        break;
    case EntityType::STRUCTURE:
        marker->Color = m_Cornflower;
        break;
    default:
        marker->Color = {1, 0, 0, 1};
        break;
    }

    if (spawn->UnitType == EntityType::STRUCTURE) {
        // The cap counts standing structures: the dead ones have gone back to their pools.
        int living = 0;
        for (std::size_t i = 0; i < StructuresList.size(); ++i)
            if (Entity* s = StructuresList[i]; s && !s->IsDead) ++living;
        zv::Random& random = zv::Random::Global();
        // Kills random standing structures until MAX_STRUCTURES are left; the one being announced
        // is not counted. The pick is an index among the living: with 3 living and a pick of 1,
        // the second living one dies. Dead ones can still be in the list until the next sweep, so
        // they are stepped over.
        for (; living > MAX_STRUCTURES; --living) {
            int pick = random.Range(0, living);
            for (std::size_t i = 0; i < StructuresList.size(); ++i) {
                Entity* s = StructuresList[i];
                if (!s || s->IsDead) continue;
                if (pick-- == 0) {
                    s->Die(nullptr, {}, true);
                    break;
                }
            }
        }
    }

    // Position, contact count and record are set before Show, which plays the opening sound at the
    // marker's position. A pooled marker may still carry a contact count from its last run, hence
    // the reset.
    marker->CachedTransform().SetPosition({spawn->SpawnPos, 0});
    marker->m_CollidingWithPlayer = 0;
    marker->m_SpawnData = spawn;
    marker->Show();
    marker->SetBirthTimeoutCall([this](EntityBirth* b, SpawnData* d) { OnEntityBirthTimeout(b, d); });
}

// Called from inside the marker's FlickerUpdate, after it has hidden itself. The marker is pooled
// before the entity is made, so a spawn requested during that entity's Init can already reuse it.
// The record is recycled last because SpawnEntity reads it.
void EntitySpawnerManager::OnEntityBirthTimeout(EntityBirth* entityBirth, SpawnData* data) {
    m_EntityBirthPool.emplace_back(entityBirth);
    if (auto it = std::find(m_EntityBirth.begin(), m_EntityBirth.end(), entityBirth);
        it != m_EntityBirth.end())
        m_EntityBirth.erase(it);
    entityBirth->m_SpawnData = nullptr;
    SpawnEntity(data);
    Recycle(data);
}

// ---- entities and pools ----

template <class P>
P& EntitySpawnerManager::GetPool(std::unordered_map<zv::PrefabId, std::unique_ptr<P>>& dir,
                                 zv::PrefabId key) {
    // The lookup inserts an empty slot for a new template, which is then filled. Each pool is a
    // separate allocation, so the returned reference holds while the map grows.
    auto& slot = dir[key];
    if (!slot) slot = std::make_unique<P>();
    return *slot;
}

// Looks in order of cost: the template already stored in the stats, the set of known failures, the
// registered templates, then the content folder. Success is written back to the stats and failure
// to the set, so the file is not tried again for the same stats.
zv::PrefabId EntitySpawnerManager::TemplateOf(UnitStats& stats) {
    if (stats.HasTemplate()) return stats.Template();
    if (m_MissingTemplates.count(&stats)) return {};
    zv::PrefabId id = zv::Prefabs::Find(stats.TemplatePath);
    if (!id && !stats.TemplatePath.empty()) {
        // Unit templates are authored in the content folder under their own path.
        if (auto doc = zv::Content::LoadJson(stats.TemplatePath); doc && doc->is_object())
            id = UnitTemplate::Register(stats.TemplatePath, std::move(*doc));
    }
    if (!id) {
        // Logs the path, once: the type then spawns nothing for the rest of the game scene.
        stats.Template();
        m_MissingTemplates.insert(&stats);
        return {};
    }
    stats.SetTemplate(id);
    return id;
}

// Does nothing when the scene is null or no longer loaded, which leaves the object where it was
// created.
void EntitySpawnerManager::MoveToScene(zv::GameObject* obj, zv::Scene* scene) {
    if (obj && scene && zv::SceneManager::IsLoaded(scene))
        zv::SceneManager::MoveGameObjectToScene(obj, scene);
}

// Takes a body from the pool or makes one, and adds it to the active list either way. The dead
// action, the spawner reference and OnEntitySpawn belong to creation only: a reused body keeps its
// dead action, and listeners hear of new bodies, not of each spawn.
Unit* EntitySpawnerManager::GetPoolDateUnit(EntityType type, zv::PrefabId templ, Pool& pool,
                                            UnitList<Unit>& list) {
    Unit* unit = pool.Pop();
    if (!unit) {
        zv::GameObject* obj = zv::Prefabs::Instantiate(templ);
        unit = obj ? obj->GetComponent<Unit>() : nullptr;
        if (!unit) {
            if (obj) zv::GameObject::Destroy(obj);
            zv::Log::ErrorF("EntitySpawnerManager: the template {} makes no unit",
                            zv::Prefabs::PathOf(templ));
            return nullptr;
        }
        MoveToScene(obj, m_UnitsScene);
        unit->EntitySpawnerRef = this;
        switch (type) {
        case EntityType::ENEMY:
            unit->AddDeadAction([this](Unit* u) { OnEnemyDied(u); }, this);
            break;
        case EntityType::NEUTRAL:
            unit->AddDeadAction([this](Unit* u) { OnNeutralDied(u); }, this);
            break;
        case EntityType::BOSS:
            unit->AddDeadAction([this](Unit* u) { OnBossDied(u); }, this);
            break;
        default:
            break;
        }
        OnEntitySpawn.Invoke(unit, type);
    }
    list.Add(unit);
    return unit;
}

Entity* EntitySpawnerManager::GetPoolDateEntity(zv::PrefabId templ, StructurePool& pool) {
    Entity* entity = pool.Pop();
    if (!entity) {
        zv::GameObject* obj = zv::Prefabs::Instantiate(templ);
        entity = obj ? obj->GetComponent<Entity>() : nullptr;
        if (!entity) {
            if (obj) zv::GameObject::Destroy(obj);
            zv::Log::ErrorF("EntitySpawnerManager: the template {} makes no structure",
                            zv::Prefabs::PathOf(templ));
            return nullptr;
        }
        MoveToScene(obj, m_EntitiesScene);
        // Structures get no dead action, so their template is noted here; ReturnDeadStructures
        // needs it to find the right pool.
        m_StructureTemplates[entity] = templ;
    }
    StructuresList.Add(entity);
    return entity;
}

// Makes the body for a record and returns null when it has no usable stats or template, or when
// the type is PLAYER. The record stays with the caller, who recycles it in every case.
Entity* EntitySpawnerManager::SpawnEntity(SpawnData* data) {
    if (!data) return nullptr;
    if (data->UnitType == EntityType::STRUCTURE) {
        StructureEffect* e = data->GetData<StructureEffect>();
        if (!e) return nullptr;
        // Failed structure effects share the set that TemplateOf uses for unit stats, so a missing
        // template is looked up once and then skipped.
        if (m_MissingTemplates.count(e)) return nullptr;
        const zv::PrefabId templ = e->Template();
        if (!templ) {
            m_MissingTemplates.insert(e);
            return nullptr;
        }
        Entity* s = GetPoolDateEntity(templ, GetPool(m_StructuresPool, templ));
        if (!s) return nullptr;
        s->Init();
        if (SetStructureData) SetStructureData(*s, *e);
        PlaceAt(*s, data->SpawnPos);
        return s;
    }
    if (data->UnitType == EntityType::PLAYER) return nullptr;
    UnitStats* stats = data->GetData<UnitStats>();
    if (!stats) return nullptr;
    const zv::PrefabId templ = TemplateOf(*stats);
    if (!templ) return nullptr;
    Unit* unit = nullptr;
    switch (data->UnitType) {
    case EntityType::ENEMY:
        unit = GetPoolDateUnit(EntityType::ENEMY, templ, GetPool(m_EnemiesPool, templ), m_Enemies);
        break;
    case EntityType::NEUTRAL:
        unit = GetPoolDateUnit(EntityType::NEUTRAL, templ, GetPool(m_NeutralsPool, templ), m_NeutralsList);
        break;
    // Types not named above, BOSS among them, are handled as bosses.
    default:
        unit = GetPoolDateUnit(EntityType::BOSS, templ, GetPool(m_BossesPool, templ), m_Bosses);
        break;
    }
    if (!unit) return nullptr;
    // Set before Init, and needed again at death: the dead actions use the stats' template as the
    // key of the pool the body returns to.
    unit->Stats = stats;
    // Placed before its initialisation too, so a pooled body never wakes where it died.
    PlaceAt(*unit, data->SpawnPos);
    unit->Init();
    // Placed again so that the spawn point holds whatever Init did to the position.
    PlaceAt(*unit, data->SpawnPos);
    return unit;
}

// Leaves the active list first, then goes to the pool of its template. A monster without stats, or
// whose pool was dropped by ClearCache, only leaves the list.
void EntitySpawnerManager::OnEnemyDied(Unit* enemy) {
    m_Enemies.Remove(enemy);
    if (!enemy->Stats) return;
    if (auto it = m_EnemiesPool.find(enemy->Stats->Template()); it != m_EnemiesPool.end())
        it->second->Push(enemy);
}

void EntitySpawnerManager::OnBossDied(Unit* boss) {
    m_Bosses.Remove(boss);
    if (!boss->Stats) return;
    if (auto it = m_BossesPool.find(boss->Stats->Template()); it != m_BossesPool.end())
        it->second->Push(boss);
}

void EntitySpawnerManager::OnNeutralDied(Unit* neutral) {
    m_NeutralsList.Remove(neutral);
    if (!neutral->Stats) return;
    if (auto it = m_NeutralsPool.find(neutral->Stats->Template()); it != m_NeutralsPool.end())
        it->second->Push(neutral);
}

// Sweeps from the end, because entries are removed on the way. Empty entries are removed too but
// have nothing to pool, and a structure with no noted template just leaves the list.
void EntitySpawnerManager::ReturnDeadStructures() {
    for (std::size_t i = StructuresList.size(); i-- > 0;) {
        Entity* s = StructuresList[i];
        if (s && !s->IsDead) continue;
        StructuresList.Remove(s);
        if (!s) continue;
        auto templ = m_StructureTemplates.find(s);
        if (templ == m_StructureTemplates.end()) continue;
        if (auto pool = m_StructuresPool.find(templ->second); pool != m_StructuresPool.end())
            pool->second->Push(s);
    }
}

// ---- waves and groups ----

void EntitySpawnerManager::EnterWave(WaveData* waveData) {
    (void)waveData;
    ForgetUnknownMonsterLogs();
    const ArenaHooks& hooks = ArenaHooks::Instance();
    // Without the hook the scene pointers keep their values, and MoveToScene copes with null or
    // unloaded ones.
    if (hooks.CreateCacheScene) {
        m_BirthesScene = hooks.CreateCacheScene("BirthesScene");
        m_UnitsScene = hooks.CreateCacheScene("UnitsScene");
        m_EntitiesScene = hooks.CreateCacheScene("EntitiesScene");
    }
    // Makes the first timer call that finds structures place all of them, whatever their cooldown.
    m_BaseStructuresSpawned = false;
    zv::Timers& timers = zv::Timers::Instance();
    // Cancelled first so that entering wave after wave never leaves two structure timers running.
    timers.Cancel(m_StructureTimer);
    m_StructureTimer = timers.Every(
        1.0f, [this] { OnStructureTimerTimeOut(); }, this);
}

// Counts ordinary monsters only; bosses have their own list and do not use up the cap.
int EntitySpawnerManager::LivingEnemyCount() const {
    int living = 0;
    for (std::size_t i = 0; i < m_Enemies.size(); ++i)
        if (const Unit* u = m_Enemies[i]; u && !u->IsDead) ++living;
    return living;
}

void EntitySpawnerManager::CullLiving(UnitList<Unit>& list, int count, bool dropLoot, bool countForPerf) {
    // Each pick draws from the living only, so count distinct monsters die.
    int living = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const Unit* u = list[i]; u && !u->IsDead) ++living;
    zv::Random& random = zv::Random::Global();
    for (; count > 0 && living > 0; --count, --living) {
        // The pick is an index among the living: with 5 living and a pick of 2, two are passed
        // over and the third dies. The inner loop stops right after Die, which can change the list
        // through the dead action, and the next pick scans from the start.
        int pick = random.Range(0, living);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Unit* u = list[i];
            if (!u || u->IsDead) continue;
            if (pick-- > 0) continue;
            u->CanDropLoot = dropLoot;
            u->Die(nullptr, {}, true);
            if (countForPerf) ++EnemiesRemovedForPerf;
            break;
        }
    }
}

// Chooses the group's centre. An area of -1 means no area, and the centre is then 50 from the
// edge. Otherwise the area is added to the edge distance to leave room around the centre: area 200
// and distance 50 give 250.
zv::Vec2 EntitySpawnerManager::GetGroupData(const WaveGroupData& groupData) {
    if (groupData.area == -1) return RandomPoint(50);
    return RandomPoint(static_cast<float>(groupData.area + groupData.spawn_dist_away_from_edges));
}

// The map edge wins over everything else. An area of -1 ignores pos and uses the whole arena, and
// only that case reads dist_from_edge; any other area draws around pos.
zv::Vec2 EntitySpawnerManager::GetSpawnPosInArea(zv::Vec2 pos, int area, int dist_from_edge,
                                                 bool edge_of_map) {
    if (edge_of_map) {
        if (SpawnZone* zone = Zone()) return zone->GetRandPosAtEdge(EDGE_MAP_DIST);
        return ExtensionsStatic::GetRandPos(EDGE_MAP_DIST);
    }
    if (area == -1) return RandomPoint(static_cast<float>(dist_from_edge));
    return ExtensionsStatic::GetRandPosInArea(pos, static_cast<float>(area), EDGE_MAP_DIST);
}

void EntitySpawnerManager::OnGroupSpawnTimingReached(const WaveGroupData& data, bool isEliteWave) {
    (void)isEliteWave;
    zv::Random& random = zv::Random::Global();
    if (const DifficultyCard* difficulty = RunData::Difficulty) {
        // With 130 living monsters and a cap of 100, 30 are removed without loot before the group
        // is drawn. The group's own size is not taken into account.
        const int surplus = LivingEnemyCount() - difficulty->CurMaxEnemies;
        if (surplus > 0) CullLiving(m_Enemies, surplus, false, true);
    }

    const zv::Vec2 c = GetGroupData(data);
    std::span<WaveUnitData* const> entries(data.wave_units_data);
    WaveUnitData* single = nullptr;
    // On the last wave a boss group is cut to one random entry unless double_boss is active. The
    // span points at the local variable single, which is why that is declared outside this block.
    if (data.is_boss && LocalInt(EffectKey::double_boss) <= 0 &&
        RunData::GameWave + 1 == RunData::NumberofWaves && !entries.empty()) {
        single = ExtensionsStatic::GetRandomElementList(data.wave_units_data);
        entries = std::span<WaveUnitData* const>(&single, 1);
    }

    bool hasPlayer = false;
    const zv::Vec2 player = LocalPlayerPosition(hasPlayer);
    const bool live = ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
    for (WaveUnitData* u : entries) {
        if (!u || !u->UnitData) continue;
        float t = 0, f = 0;
        if (u->UnitType == EntityType::ENEMY) {
            // The effect is a percentage: 30 gives 0.3 and more monsters, -20 gives -0.2 and
            // fewer.
            f = static_cast<float>(LocalInt(EffectKey::number_of_enemies)) / 100.0f;
        } else if (u->UnitType == EntityType::NEUTRAL) {
            t = static_cast<float>(LocalInt(EffectKey::trees));
            // Trees raise both bounds below. In Live mode at least 5 are assumed and the result is
            // tripled, so 0 trees add 15 and 7 trees add 21.
            if (live) t = std::max(5.0f, t) * 3.0f;
        }
        const int count = ExtensionsStatic::FloatToInt(
            random.Range(t + static_cast<float>(u->min_number), t + static_cast<float>(u->max_number)));
        int tries = count;
        // Each unit is dropped with chance |f|, but one stays at least: 10 units at -0.2 leave 8
        // on average. A count of 1 is not reduced.
        if (f < 0 && count >= 2) {
            int removed = 0;
            for (int i = 0; i < count; ++i)
                if (random.Value() < std::fabs(f)) ++removed;
            tries = std::max(1, count - removed);
        } else if (f > 0) {
            // Each draw adds a unit with chance f, and more than 100% needs extra draws. For 10
            // units, 0.3 gives 10 draws and about 3 more units; 1.5 gives 10 + 5 = 15 draws that
            // all succeed, so 25 units in total.
            const float total =
                static_cast<float>(count) + std::max(0.0f, (f - 1.0f) * static_cast<float>(count));
            const int draws = static_cast<int>(std::ceil(total));
            int added = 0;
            for (int i = 0; i < draws; ++i)
                if (random.Value() < std::fabs(f)) ++added;
            tries = count + added;
        }
        for (int i = 0; i < tries; ++i) {
            // The spawn chance is rolled for each unit separately, after the effects have changed
            // the count.
            if (!(random.Value() <= u->spawn_chance)) continue;
            zv::Vec2 p =
                GetSpawnPosInArea(c, data.area, data.spawn_dist_away_from_edges, data.spawn_edge_of_map);
            if (hasPlayer) {
                // Redrawn anywhere at the group's distance from the edge while too near the
                // player; after a bounded number of draws the farthest one drawn is kept.
                zv::Vec2 farthest = p;
                float best = (p - player).SqrLength();
                // Distances are compared squared, so the limit must be a square as well. Redraws
                // pass an area of -1 and so give up the group's centre, though a group bound to
                // the map edge stays there.
                for (int k = 0; best < MIN_DIST_FROM_PLAYER_SQUARE && k < MAX_SPAWN_POINT_TRIES; ++k) {
                    const zv::Vec2 q =
                        GetSpawnPosInArea(c, -1, data.spawn_dist_away_from_edges, data.spawn_edge_of_map);
                    const float d = (q - player).SqrLength();
                    if (d > best) best = d, farthest = q;
                }
                p = farthest;
            }
            AddEntityToSpawn(u->UnitType, p, &u->UnitData->Settings);
        }
    }
}

// Called once a second during a wave. It returns early while the run has no structures, without
// using up the first call's special role, so structures gained later in the wave still all appear
// on the next call.
void EntitySpawnerManager::OnStructureTimerTimeOut() {
    RunData* run = RunData::Instance();
    if (!run) return;
    const auto* list = run->Effects.GetList<StructureEffect>(EffectKey::structures);
    if (!list || list->empty()) return;
    const ArenaHooks& hooks = ArenaHooks::Instance();
    const int s = hooks.GetCurrentTime ? hooks.GetCurrentTime() : 0;
    // The shared group area grows with the list: 3 entries give 430, and from 20 entries on it
    // stays at 600.
    const float area = std::min(600.0f, static_cast<float>(list->size()) * 10.0f + 400.0f);
    const zv::Vec2 g = ExtensionsStatic::GetRandPos(664);
    const bool first = !m_BaseStructuresSpawned;
    m_BaseStructuresSpawned = true;
    const auto* reductions = run->Effects.GetList<Effect>(EffectKey::structures_cooldown_reduction);
    const bool grouped = run->Effects.GetInt(EffectKey::group_structures) > 0;
    bool hasPlayer = false;
    const zv::Vec2 player = LocalPlayerPosition(hasPlayer);

    for (StructureEffect* e : *list) {
        if (!e) continue;
        bool due = false;
        // A cooldown of -1 means the structure comes only with the first call of the wave.
        // Otherwise it is due when the time is a multiple of the cooldown, which is cut to a whole
        // number after reductions: 7.5 becomes 7, due at 7, 14 and 21.
        if (e->SpawnCooldown != -1) {
            int d = e->SpawnCooldown;
            if (reductions && !reductions->empty())
                d = hooks.ApplyCooldownReduction ? static_cast<int>(hooks.ApplyCooldownReduction(
                                                       static_cast<float>(e->SpawnCooldown), *reductions))
                                                 : e->SpawnCooldown;
            // A cooldown of 0 is outside the data: it never comes due again.
            due = d > 0 && s % d == 0;
        }
        if (!due && !first) continue;
        for (int i = 0; i < e->value; ++i) {
            zv::Vec2 p = grouped && e->CanBeGrouped ? GetSpawnPosInArea(g, static_cast<int>(area), 0, false)
                                                    : ExtensionsStatic::GetRandPos(EDGE_MAP_DIST);
            // A place near the player overrides the grouped or random point; with no player to be
            // found, that earlier point stands.
            if (e->SpawnAroundPlayer != -1 && hasPlayer)
                p = GetSpawnPosInArea(player, e->SpawnAroundPlayer, 0, false);
            AddEntityToSpawn(EntityType::STRUCTURE, p, e);
        }
    }
}

// ---- clean-up and queries ----

void EntitySpawnerManager::CleanUpRoom() {
    // The timer goes first so it cannot queue anything into a room that is being emptied.
    zv::Timers::Instance().Cancel(m_StructureTimer);
    m_StructureTimer = {};
    while (m_QueueSize > 0)
        Recycle(Dequeue());
    EnemiesRemovedForPerf = 0;

    for (std::size_t i = m_EntityBirth.size(); i-- > 0;) {
        EntityBirth* marker = m_EntityBirth[i];
        // The record is recycled before QueueFree, which clears the marker's pointer to it; the
        // other way round it would never return to the free list.
        Recycle(marker->m_SpawnData);
        marker->QueueFree();
        marker->m_OnBirthTimeout = nullptr;
        m_EntityBirthPool.emplace_back(marker);
    }
    m_EntityBirth.clear();

    for (UnitList<Unit>* list : {&m_Enemies, &m_Bosses, &m_NeutralsList}) {
        // Walked from the end because Die runs the dead action, which takes the unit out of this
        // list and puts it in its pool.
        for (std::size_t i = list->size(); i-- > 0;)
            if (Unit* u = (*list)[i]) u->Die(nullptr, {}, true);
        list->Clear();
    }
    for (std::size_t i = StructuresList.size(); i-- > 0;)
        if (Entity* s = StructuresList[i]) s->Die(nullptr, {}, true);
    StructuresList.Clear();
}

// Meant for when the pooled bodies are no longer wanted. The template notes go with the pools, so
// a structure made earlier that dies afterwards just leaves the list. Spawn records and the set of
// missing templates are kept.
void EntitySpawnerManager::ClearCache() {
    m_EnemiesPool.clear();
    m_StructuresPool.clear();
    m_StructureTemplates.clear();
    m_NeutralsPool.clear();
    m_BossesPool.clear();
    m_EntityBirthPool.clear();
}

bool EntitySpawnerManager::StructureTimerRunning() const {
    return zv::Timers::Instance().IsActive(m_StructureTimer);
}

// Counts waiting units only; pooled structures and markers are left out.
std::size_t EntitySpawnerManager::PooledCount() const {
    std::size_t n = 0;
    for (const auto& [key, pool] : m_NeutralsPool)
        n += pool->size();
    for (const auto& [key, pool] : m_EnemiesPool)
        n += pool->size();
    for (const auto& [key, pool] : m_BossesPool)
        n += pool->size();
    return n;
}

// Picks evenly among living ordinary monsters other than ignore: with 4 living and one of them
// ignored, the pick runs over 3. Bosses are not considered. When ignore is null, the same
// comparison passes over monsters that have no transform.
zv::Transform* EntitySpawnerManager::GetRandEnemy(const zv::Transform* ignore) {
    // Dying monsters are no candidates; a lone monster is none when there is one to ignore.
    int living = 0, others = 0;
    for (std::size_t i = 0; i < m_Enemies.size(); ++i)
        if (const Unit* u = m_Enemies[i]; u && !u->IsDead) {
            ++living;
            if (u->CachedTransform != ignore) ++others;
        }
    if (living == 0 || (ignore && living == 1) || others == 0) return nullptr;
    int pick = zv::Random::Global().Range(0, others);
    for (std::size_t i = 0; i < m_Enemies.size(); ++i) {
        Unit* u = m_Enemies[i];
        if (!u || u->IsDead || u->CachedTransform == ignore) continue;
        if (pick-- == 0) return u->CachedTransform;
    }
    return nullptr;
}

// Lists monsters first, then bosses, and leaves out neutrals. Dead ones still in the lists are
// included, so callers who need living targets must check IsDead.
void EntitySpawnerManager::GetllAllEnemies(std::vector<Unit*>& into) const {
    into.clear();
    for (std::size_t i = 0; i < m_Enemies.size(); ++i)
        if (Unit* u = m_Enemies[i]) into.push_back(u);
    for (std::size_t i = 0; i < m_Bosses.size(); ++i)
        if (Unit* u = m_Bosses[i]) into.push_back(u);
}

// Returns a shared buffer that the next call refills, so the result should not be held across
// calls.
const std::vector<Unit*>& EntitySpawnerManager::GetllAllEnemies() {
    GetllAllEnemies(m_AllEnemies);
    return m_AllEnemies;
}
