#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/frame/UpdatableBase.h"
#include "game/rules/records/EntityType.h"

namespace zv {
class AudioClip;
class Scene;
class Transform;
} // namespace zv

class EntitySpawnerManager;
class FirstPlayerController;
class PropCard;
class ScreenShark;
class Unit;

// The wave service of the game scene: it loads the in-run screens, resets the per-wave state
// at each wave entry, hooks every new monster's death, settles the end of a wave (end-of-wave
// stats, harvesting, the clean-up of the arena, the best wave reached and, on the last wave,
// the end of the run) and opens the rest phase when the end-of-wave event comes.
class MainService : public UpdatableBase {
public:
    using Clip = std::shared_ptr<zv::AudioClip>;

    static constexpr int MAX_GOLDS = 50;
    static constexpr float HARVESTING_DELAY = 0.66f;

    // The scene's service, else the first one a scene search finds.
    static MainService* Instance();

    // Set by the scene.
    zv::Transform* CameraBounds = nullptr;
    zv::Ref<EntitySpawnerManager> SpawnerManager;
    zv::Ref<::ScreenShark> ScreenShark;
    std::vector<Clip> RunWonSounds;
    std::vector<Clip> RunLostSounds;
    std::vector<Clip> EndWaveSounds;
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

    void OnUpdate() override;

    bool Cleaningup() const { return m_Cleaningup; }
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
};
