#pragma once
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "game/arena/UnitList.h"
#include "game/frame/UpdatableBase.h"

namespace zv {
class Scene;
}

class PlayerExplosion;
class Projectile;

// The one keeper of the game scene's projectiles and area explosions: shots are taken from
// it and given back to it, one first-in first-out queue per projectile template plus one of
// explosions, and it alone moves the shots in flight, once per frame. New instances go to
// the wave's cache scene "ProjectilesScene", so every wave starts with empty pools.
class ProjectilesPool : public UpdatableBase {
public:
    // Used whenever a shot names no template.
    zv::PrefabId DefaulPlayerProjectile;
    // The template of every explosion.
    zv::PrefabId DefaultExploionTemplate;

    static constexpr const char* SETTINGS_PATH = "Prefabs/Projectiles/ProjectilesPool";

    // The game scene's pool while it lives.
    static ProjectilesPool* Instance();
    // A new pool on its own object, its two templates named by the authored settings at
    // settingsPath ({"DefaulPlayerProjectile": path, "DefaultExploionTemplate": path}) and
    // registered from the content; a missing document or template logs and stays none.
    static ProjectilesPool* Create(std::string_view settingsPath = SETTINGS_PATH);

    // Every shot in flight gets its update with the frame's scaled time, last to first.
    void OnUpdate() override;

    // Wave entry: the wave's cache scene (none: new instances stay in the active scene).
    void CreateCache();
    // Between waves, before the cache scene goes with the objects in it: every queue and the
    // in-flight list emptied.
    void ClearCache();

    // A shot of the template (none: the default player shot), listed as in flight and still
    // inactive until its launch; a parked one when its queue holds one, else a new one.
    Projectile* DequeueProjectile(zv::PrefabId projectile);
    // Off the in-flight list and parked at the back of its template's queue; a shot without a
    // queue (a ring projectile, or one given back after the queues were cleared) only stays off.
    void EnqueueProjectile(Projectile* projectile);
    // A parked explosion, active, or a new one; its caller places and sets it up, then sets it
    // off (PlayerExplosion::GoOff).
    PlayerExplosion* DequeueExplosion();
    void EnqueueExplosion(PlayerExplosion* explosion);

    // What the benchmarks and tests read.
    std::size_t InFlightCount() const { return m_UsingProjectile.size(); }
    Projectile* InFlightAt(std::size_t i) const { return m_UsingProjectile[i].Get(); }
    std::size_t ParkedCount(zv::PrefabId projectile) const;
    std::size_t ParkedExplosions() const { return m_AllExplosionsPool.size(); }
    // Instances made since the last ClearCache.
    int CreatedProjectiles() const { return m_CreatedProjectiles; }
    int CreatedExplosions() const { return m_CreatedExplosions; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Queue = RefQueue<Projectile>;

    Projectile* Make(zv::PrefabId templ);
    void MoveToCache(zv::GameObject& obj);
    void RemoveFromFlight(Projectile& projectile);

    std::unordered_map<zv::PrefabId, std::unique_ptr<Queue>> m_AllProjectilesPool;
    RefQueue<PlayerExplosion> m_AllExplosionsPool;
    std::vector<zv::Ref<Projectile>> m_UsingProjectile;
    // The queue found by the last lookup.
    Queue* m_Projectiles = nullptr;
    zv::PrefabId m_LastTemplate;
    zv::Scene* m_ProjectilesScene = nullptr;
    int m_CreatedProjectiles = 0;
    int m_CreatedExplosions = 0;
};
