#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/flow/loot/WaveLoot.h"
#include "game/frame/UpdatableBase.h"
#include "game/rules/effects/ExplodingEffect.h"
#include "game/rules/records/EntityType.h"
#include "game/rules/run/ScalingStat.h"

namespace zv {
class AudioClip;
class Scene;
class Transform;
} // namespace zv

class ADBuyUI;
class CardBase;
class Effect;
class EntitySpawnerManager;
class FirstPlayerController;
class ProjectileEffect;
class PropCard;
class RangedWeaponStats;
class RunData;
class ScreenShark;
class Unit;
class WXShare;

// The wave service of the game scene: it loads the in-run screens, ticks the pickups lying in
// the arena, stacks timed temporary stats, resets the per-wave state at each wave entry, hooks
// every new monster's and neutral's death, applies the run's on-kill effects and drops the
// loot, queues level-ups for the rest phase, reloads every participant's stats when they
// change, shortens the structures' cooldowns, settles the end of a wave (end-of-wave stats,
// harvesting, the clean-up of the arena, the best wave reached and, on the last wave, the end
// of the run), opens the rest phase when the end-of-wave event comes, lays out the box items,
// and holds the local player's death for the revive offer.
class MainService : public UpdatableBase {
public:
    using Clip = std::shared_ptr<zv::AudioClip>;

    static constexpr int MAX_GOLDS = static_cast<int>(WaveLoot::MAX_GOLDS);
    static constexpr float HARVESTING_DELAY = 0.66f;
    static constexpr float STACKING_INTERVAL = 5;
    // Materials-linked stats are refreshed once per this much gold crossed.
    static constexpr int GOLD_STEP_FOR_STATS = 30;
    // The shortest cooldown a reduction leaves, in the caller's unit.
    static constexpr float MIN_COOLDOWN = 2;
    static constexpr float LIVE_HARVESTING_INTERVAL = 30;

    // The scene's service, else the first one a scene search finds.
    static MainService* Instance();

    // Set by the scene.
    zv::Transform* CameraBounds = nullptr;
    zv::Ref<EntitySpawnerManager> SpawnerManager;
    zv::Ref<::ScreenShark> ScreenShark;
    // The revive offer's dialog (watch N adverts for a revive).
    zv::Ref<::ADBuyUI> ADBuyUI;
    // When present, the revive offer also revives by sharing.
    zv::Ref<WXShare> wxShare;
    std::vector<Clip> RunWonSounds;
    std::vector<Clip> RunLostSounds;
    std::vector<Clip> EndWaveSounds;
    // Played at every level-up of the local player; the service loads it when the scene sets none.
    Clip LevelupClip;
    static constexpr const char* LEVELUP_CLIP = "Sounds/Flow/LevelUp";
    // The local player, set by the match flow at scene start.
    FirstPlayerController* Player = nullptr;
    // Items won from boxes this wave, laid out in the rest phase.
    std::vector<PropCard*> BoxItems;
    // One entry per level gained (the level reached), waiting for a level-up choice.
    std::vector<int> UpgradesToProcess;

    // Loads the in-run screens one after the other.
    zv::Routine SpawnUI();
    // The per-wave reset: leftover box items sold, cache scenes, stat layers, map scale,
    // wave-start interest.
    void OnWaveEnter();
    // Between waves, before the cache scenes go: the pickup pools and lists emptied.
    void ClearCache();
    // A new unit instance of the spawner: its death reaches the service.
    void OnEntitySpawn(Unit* unit, EntityType type);
    void OnEnemyDied(Unit* enemy, Unit* killer);
    void OnNeutralDied(Unit* neutral, Unit* killer);
    // The local participant gained a level: queued for the rest phase, +1 maximum health, a heal.
    void OnLevelledUp();
    // Any participant's permanent or temporary stat changed: its body, weapons (and, for the
    // local participant, structures and the on-death projectiles) take the new stats.
    void OnStatUpdated(RunData* runData, std::string_view _stat_name, int _value);
    void ReloadStats();
    void OnGoldChange(int gold);
    // A structure's cooldown after the run's reductions; never below MIN_COOLDOWN.
    float ApplyCooldownReduction(float base_cooldown, const std::vector<Effect*>& base_scaling_stats);
    void OnFiveSecondsTimerUpdate(float deltaTime);
    // Live mode, each frame of fighting: harvesting and the opponents' growth every 30 s.
    void UpdateLiveMode();
    // Live mode: every opponent is dead (also when there is none); false outside Live mode.
    bool CheckAllAIPlayerDead() const;
    // Replaces the arena's map by the content's map number value (0 to 5); another value
    // leaves the arena without a map.
    void OnValueChangeSwitchMap(int value);
    static constexpr int MAP_COUNT = 6;
    // The loot: drops, pickups and their pools.
    void SpawnLoot(Unit* unit, EntityType entityType, Unit* Killer) {
        m_Loot.SpawnLoot(unit, entityType, Killer);
    }
    void OnStructureWantedToSpawnFruit(zv::Vec2 pos) { m_Loot.OnStructureWantedToSpawnFruit(pos); }
    WaveLoot& Loot() { return m_Loot; }
    // Live mode: an AI player's death is handled like a monster kill.
    void AddAIPlayerDead();
    // The rest phase of a restored run opens.
    void OnGameResumed();

    // The wave's timer ran out.
    void OnWaveTimerTimeout();
    // The wave being played is the run's last.
    bool IsLastWave() const;
    void ManageHarvesting();
    void CleanUpRoom(bool is_last_wave, bool is_run_lost, bool is_run_won);
    // The end-of-wave event: the rest phase, unless the run is over.
    void OnEndWaveTimerTimeout();
    // The rest phase's box items, one per frame, spreading out from one spot.
    zv::Routine GenerateBoxItems();
    // Where the box items spread out from, and how far.
    static constexpr zv::Vec2 BOX_ITEMS_ORIGIN{30, 150};
    static constexpr float BOX_ITEMS_SPREAD = 100;
    static constexpr float BOX_ITEMS_FLIGHT = 0.5f;

    // The local player died with revives left: time stops and the revive offer opens; die
    // completes the death.
    void ShowPlayerRebirthPage(const std::function<void()>& die);
    // The local player's death completed: the run ends.
    void OnPlayerDied(Unit* entity, Unit* Killer);
    // The revive offer is open (time stands still beneath it).
    bool RebirthOfferOpen() const { return m_RebirthOpen; }

    void OnUpdate() override;

    bool Cleaningup() const { return m_Cleaningup; }
    float FiveSecondsTimer() const { return m_FiveSecondsTimer; }
    bool UpdateStatsOnGoldChanged() const { return m_UpdateStatsOnGoldChanged; }
    bool IsRunLost() const { return m_IsRunLost; }
    bool IsRunWon() const { return m_IsRunWon; }
    zv::Scene* ItemScene() const { return m_ItemScene; }
    zv::Scene* ConsumableScene() const { return m_ConsumableScene; }
    zv::Scene* BoxItemsScene() const { return m_BoxItemsScene; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    zv::Routine OnHarvestingTimerTimeout();
    static void PlayOneOf(const std::vector<Clip>& clips, float volume_mod, bool always_play);
    zv::Routine SwitchMap(int value);
    void HookShake(Unit& unit);
    void ProjectilesOnDeath(Unit* enemy);
    void ExplodeOnDeath(Unit* enemy);
    void LiveModeWinTest(Unit* dead);
    // The wave's end: coins to the HUD, consumables to the player (not in Live mode).
    void SendPickupsAway();
    void OnRebirthYes();
    void OnRebirthNo();
    void OnRebirthAdvertWatched(std::uint64_t offer);
    void OnShareRevive(std::uint64_t offer);
    zv::Routine RebirthPlayer();
    void CloseRebirthOffer();

    WaveLoot m_Loot;
    // Live stats of the on-death projectiles, by effect and by the projectile's index within
    // it; emptied at every stat reload.
    std::unordered_map<const ProjectileEffect*, std::vector<std::unique_ptr<RangedWeaponStats>>>
        m_ProjOnDeathStatCache;
    // The one explosion on death: shaped by its defaults, reused kill after kill.
    ExplodingEffect m_DeathExplosion;
    std::vector<Effect*> m_DeathExplosionEffects;
    std::vector<ScalingStat> m_Scaling;
    int m_LastGoldAmountUsedToReloadStats = 0;
    float m_FiveSecondsTimer = STACKING_INTERVAL;
    float m_UpdateManageHarvestingTime = 0;
    float m_UpdateCircleAreaTime = 0;
    bool m_UpdateStatsOnGoldChanged = false;
    zv::Subscription m_TempStatSub, m_GoldSub, m_LevelUpSub, m_StatSub;

    zv::Scene* m_ItemScene = nullptr;
    zv::Scene* m_ConsumableScene = nullptr;
    zv::Scene* m_BoxItemsScene = nullptr;
    int m_ItemsSpawnedThisWave = 0;
    int m_NbBossesKilledThisWave = 0;
    bool m_IsHordeWave = false;
    bool m_Cleaningup = false;
    bool m_IsRunLost = false;
    bool m_IsRunWon = false;
    zv::Subscription m_EntitySpawnSub;
    zv::Subscription m_EndWaveSub;
    zv::Subscription m_WillDieSub;

    // The revive offer: open or not, which one (an advert paid for an offer that has closed
    // pays nothing), what completes the held death, and the adverts it needs.
    bool m_RebirthOpen = false;
    std::uint64_t m_RebirthOffer = 0;
    std::function<void()> m_RebirthDie;
    std::function<void()> m_RebirthSuccess;
    int m_RebirthNeed = 1;
};
