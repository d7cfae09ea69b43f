/*
 * Keeps shots and blasts for reuse and moves the shots in flight. DequeueProjectile takes a parked
 * shot from its template's queue, or makes one, and lists it in flight. OnUpdate then moves the
 * listed shots once per call until Projectile::SetTobeDisabled brings one back through
 * EnqueueProjectile. A listed shot holds its slot number in m_PoolIndex, and code that reorders
 * the list has to keep the two in step. Blasts share a single queue and are neither listed nor
 * ticked here.
 */
#include "game/arena/projectiles/ProjectilesPool.h"

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/projectiles/PlayerExplosion.h"
#include "game/arena/projectiles/Projectile.h"
#include "game/arena/projectiles/ProjectileLauncher.h"
#include "game/arena/projectiles/ProjectileTemplate.h"

namespace {
zv::Ref<ProjectilesPool> g_Instance;
// Room for a busy wave's shots before the list has to grow.
constexpr std::size_t RESERVED_IN_FLIGHT = 2048;
} // namespace

ProjectilesPool* ProjectilesPool::Instance() {
    return g_Instance.Get();
}

// Returns a pool even when the settings cannot be read; both default templates are then left
// unset. A single bad key leaves just that template none.
ProjectilesPool* ProjectilesPool::Create(std::string_view settingsPath) {
    auto* pool = zv::GameObject::Create("ProjectilesPool")->AddComponent<ProjectilesPool>();
    const std::optional<nlohmann::ordered_json> doc = zv::Content::LoadJson(settingsPath);
    if (!doc || !doc->is_object()) {
        zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "ProjectilesPool", settingsPath));
        return pool;
    }
    const auto templ = [&](const char* key) -> zv::PrefabId {
        auto it = doc->find(key);
        if (it == doc->end() || !it->is_string()) {
            zv::Log::WarningF("{}: \"{}\" is no template path", settingsPath, key);
            return {};
        }
        return ProjectileTemplate::Ensure(it->get<std::string>());
    };
    pool->DefaulPlayerProjectile = templ("DefaulPlayerProjectile");
    pool->DefaultExploionTemplate = templ("DefaultExploionTemplate");
    return pool;
}

void ProjectilesPool::Awake() {
    UpdatableBase::Awake();
    // The first pool to wake stays the instance. OnDestroy compares against it, so the end of a
    // second pool does not empty the launcher's slots.
    if (!g_Instance) g_Instance = this;
    m_UsingProjectile.reserve(RESERVED_IN_FLIGHT);
    ProjectileLauncher::Install();
}

void ProjectilesPool::OnDestroy() {
    UpdatableBase::OnDestroy();
    if (g_Instance.Get() == this) {
        g_Instance.Reset();
        ProjectileLauncher::Uninstall();
    }
}

void ProjectilesPool::OnUpdate() {
    const float dt = zv::Time::DeltaTime();
    // From the end: a shot may leave the list in its own update (its place then takes the
    // last shot, which has already had its update).
    for (std::size_t i = m_UsingProjectile.size(); i-- > 0;) {
        // If an update shrinks the list by more than one entry, i may now lie past its end.
        if (i >= m_UsingProjectile.size()) continue;
        if (Projectile* p = m_UsingProjectile[i].Get()) {
            p->OnUpdate(dt);
            continue;
        }
        // A shot destroyed under the pool leaves its place to the last one.
        m_UsingProjectile[i] = m_UsingProjectile.back();
        m_UsingProjectile.pop_back();
        // When the dead shot was itself the last entry, i now equals the size and nothing has
        // moved.
        if (i < m_UsingProjectile.size())
            if (Projectile* moved = m_UsingProjectile[i].Get()) moved->m_PoolIndex = static_cast<int>(i);
    }
}

void ProjectilesPool::CreateCache() {
    const auto& create = ArenaHooks::Instance().CreateCacheScene;
    m_ProjectilesScene = create ? create("ProjectilesScene") : nullptr;
}

void ProjectilesPool::ClearCache() {
    m_AllExplosionsPool.Clear();
    m_AllProjectilesPool.clear();
    // It points into a queue that the map has just destroyed, so it has to go as well.
    m_Projectiles = nullptr;
    m_LastTemplate = {};
    // Shots still flying give up their slots, so when they end later RemoveFromFlight returns at
    // once and leaves the newly filled list alone.
    for (zv::Ref<Projectile>& r : m_UsingProjectile)
        if (Projectile* p = r.Get()) p->m_PoolIndex = -1;
    m_UsingProjectile.clear();
    m_CreatedProjectiles = 0;
    m_CreatedExplosions = 0;
}

void ProjectilesPool::MoveToCache(zv::GameObject& obj) {
    if (m_ProjectilesScene && zv::SceneManager::IsLoaded(m_ProjectilesScene))
        zv::SceneManager::MoveGameObjectToScene(&obj, m_ProjectilesScene);
}

Projectile* ProjectilesPool::Make(zv::PrefabId templ) {
    zv::GameObject* obj = zv::Prefabs::Instantiate(templ);
    Projectile* p = obj ? obj->GetComponent<Projectile>() : nullptr;
    if (!p) {
        if (obj) zv::GameObject::Destroy(obj);
        zv::Log::ErrorF("ProjectilesPool: template \"{}\" makes no projectile", zv::Prefabs::PathOf(templ));
        return nullptr;
    }
    // Parked until its launch activates it.
    obj->SetActive(false);
    p->Template = templ;
    MoveToCache(*obj);
    ++m_CreatedProjectiles;
    return p;
}

// The shot is listed at once, before its launch. A reused one is still inactive with m_ToBeDetroy
// set, so the caller has to run InitData before SetTobeDisabled can bring it back.
Projectile* ProjectilesPool::DequeueProjectile(zv::PrefabId projectile) {
    if (!projectile) projectile = DefaulPlayerProjectile;
    // A run of shots from one template skips the map lookup. The null test matters after
    // ClearCache, when m_LastTemplate is none and would equal a default template that is none too.
    if (projectile != m_LastTemplate || !m_Projectiles) {
        auto it = m_AllProjectilesPool.find(projectile);
        if (it == m_AllProjectilesPool.end())
            it = m_AllProjectilesPool.emplace(projectile, std::make_unique<Queue>()).first;
        m_Projectiles = it->second.get();
        m_LastTemplate = projectile;
    }
    Projectile* p = m_Projectiles->Pop();
    if (!p) p = Make(projectile);
    if (!p) return nullptr;
    p->m_PoolIndex = static_cast<int>(m_UsingProjectile.size());
    m_UsingProjectile.emplace_back(p);
    return p;
}

void ProjectilesPool::RemoveFromFlight(Projectile& projectile) {
    const int at = projectile.m_PoolIndex;
    projectile.m_PoolIndex = -1;
    // A stale index must not take out another shot, so the slot has to hold this very projectile.
    if (at < 0 || static_cast<std::size_t>(at) >= m_UsingProjectile.size() ||
        m_UsingProjectile[static_cast<std::size_t>(at)].Get() != &projectile)
        return;
    const auto slot = static_cast<std::size_t>(at);
    // The last entry fills the gap: taking slot 1 out of five moves the shot of slot 4 there, sets
    // its index to 1 and leaves four.
    if (slot + 1 != m_UsingProjectile.size()) {
        m_UsingProjectile[slot] = m_UsingProjectile.back();
        if (Projectile* moved = m_UsingProjectile[slot].Get()) moved->m_PoolIndex = at;
    }
    m_UsingProjectile.pop_back();
}

void ProjectilesPool::EnqueueProjectile(Projectile* projectile) {
    if (!projectile) return;
    RemoveFromFlight(*projectile);
    // A shot without a template, or one whose queue ClearCache has dropped, leaves flight but is
    // not parked for reuse.
    if (!projectile->Template) return;
    auto it = m_AllProjectilesPool.find(projectile->Template);
    if (it == m_AllProjectilesPool.end()) return;
    it->second->Push(projectile);
}

std::size_t ProjectilesPool::ParkedCount(zv::PrefabId projectile) const {
    auto it = m_AllProjectilesPool.find(projectile ? projectile : DefaulPlayerProjectile);
    return it == m_AllProjectilesPool.end() ? 0 : it->second->size();
}

// A reused blast is switched on here, unlike a shot, which InitData activates. Null means no blast
// could be made, and ProjectileLauncher::Explode then drops the explosion.
PlayerExplosion* ProjectilesPool::DequeueExplosion() {
    if (PlayerExplosion* e = m_AllExplosionsPool.Pop()) {
        e->Owner().SetActive(true);
        return e;
    }
    zv::GameObject* obj = zv::Prefabs::Instantiate(DefaultExploionTemplate);
    PlayerExplosion* e = obj ? obj->GetComponent<PlayerExplosion>() : nullptr;
    if (!e) {
        if (obj) zv::GameObject::Destroy(obj);
        zv::Log::Error("ProjectilesPool: the explosion template makes no explosion");
        return nullptr;
    }
    MoveToCache(*obj);
    ++m_CreatedExplosions;
    return e;
}

void ProjectilesPool::EnqueueExplosion(PlayerExplosion* explosion) {
    if (explosion) m_AllExplosionsPool.Push(explosion);
}
