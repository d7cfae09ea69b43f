#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Timers.h"
#include "game/arena/MatchState.h"
#include "game/frame/UpdatableBase.h"

namespace zv {
class CameraFollow;
class Scene;
class Transform;
} // namespace zv

class AIPlayerController;
class EffectPoolManager;
class EntitySpawnerManager;
class FirstPlayerController;
class MainService;
class PlayerController;
class PlayerReferences;
class ProjectilesPool;
class UnitStats;
class UserInfo;
class WaveData;

// The controller of one run inside the game scene: the match state, the local and AI players
// made at scene start, the start of a fresh, retried or resumed run, the landing that opens
// each wave and the wave entry, the end of a wave's timer, pause, the take-off to the next
// wave with its cache scenes thrown away, and the end of the run with its records.
//
// One per game scene, living and dying with it. It is ticked by nothing: its work is driven
// by its start-up, its step routines and timers, and calls of the other run-flow parts.
class GameManager : public UpdatableBase {
public:
    // The AI opponents a Live run starts with, and how many more each later wave brings.
    static constexpr int LIVE_FIRST_OPPONENTS = 15;
    static constexpr int LIVE_OPPONENTS_PER_WAVE = 5;
    // Where the local player waits above the arena: screen width (pixels) + this.
    static constexpr int PARKING_MARGIN = 30;
    static constexpr float TAKE_OFF_RISE = 100;
    // The take-off's callback runs at this part of the cutscene.
    static constexpr float TAKE_OFF_CALLBACK_PART = 0.9f;

    // The game scene's manager, else the first one a scene search finds; none outside it.
    static GameManager* Instance();

    // The run's phase. Setting it raises the match-state event first (listeners still read
    // the old value), then stores it; a repeat is raised again.
    static MatchState GetMatchState();
    static void SetMatchState(MatchState state);

    // The next game scene plays the same run again (pause panel's restart, finish page's retry).
    static inline bool GameIsRetry = false;
    // The result of the finished run.
    static inline bool GameIsWin = false;
    // Scaled seconds spent fighting waves in this run.
    static inline float GameCombatTime = 0;

    // Set by the scene before the manager starts.
    zv::Ref<::EntitySpawnerManager> EntitySpawnerManager;
    zv::Ref<::EffectPoolManager> EffectPoolManager;
    zv::Ref<::ProjectilesPool> ProjectilesPool;
    zv::Ref<::MainService> MainService;
    zv::Transform* MapContainer = nullptr;
    // The camera that renders the arena (not used by the flow).
    zv::Ref<zv::CameraFollow> MainRenderCamera;

    // Made at scene start from the content's local-player template.
    PlayerReferences* LocalPlayerReferences() const { return m_LocalPlayerReferences.Get(); }
    FirstPlayerController* LocalPlayer() const;

    // The run's steps (step routines are started by the scene start).
    zv::Routine GameStart();
    zv::Routine GameRestart();
    void GameResumed();
    void StartPlayGame();
    void GameRoundOver();
    void GamePause(bool pause);
    void GameFinish(bool win);

    // The passage between waves.
    void EnterLevel();
    // Take-off: callBack runs at 0.9 of the cutscene.
    void GoNextLevel(std::function<void()> callBack);
    void ReadEnterNextLevel();
    void CompleteWork();
    void ResetPlayerPos();
    void InitAIPlayer(int Num);
    void DestroyAIPlayer();

    // The wave's cache scenes: made empty, recorded once per wave, unloaded between waves.
    zv::Scene* CreateCacheScene(std::string_view sceneName);
    zv::Scene* GetScene(std::string_view sceneName);
    zv::Routine UnloadAllCacheScene();
    // Names of the recorded cache scenes, in the order made.
    std::vector<std::string> CacheSceneNames() const;

    // The difficulty's map, loading; tracked and released at the next scene change.
    zv::Routine LoadingMap();

    // The wave record the current wave plays (a copy of the authored one).
    const WaveData* CurrentWave() const { return m_Wave.get(); }
    // The AI players' bodies, in roster order.
    std::vector<PlayerController*> AIPlayers() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The wave entry, when the landing ends.
    void WaveEntry();
    // The landing cutscene; done runs when it ends.
    void PlayLanding(std::function<void()> done);
    void CountCombatTime();
    void InstallHooks();
    void ClearSceneInstances();
    // The map asset under MapContainer; false, with a log line, when it cannot be had.
    bool BuildMap();
    // A body from the content's AI-player template; none, with a log line, when it makes none.
    AIPlayerController* MakeAIPlayer();
    void AfterStartSteps(bool retry);
    std::string RunLabel() const;

    zv::Ref<PlayerReferences> m_LocalPlayerReferences;
    float m_RecordTime = 0;
    MatchState m_LastMatchState = MatchState::Wait;
    zv::TimerHandle m_Timer;
    std::vector<std::pair<std::string, zv::Scene*>> m_CacheScenes;
    std::unique_ptr<WaveData> m_Wave;
    std::shared_ptr<void> m_MapAsset;
    // Participants taken off the roster while their bodies go away.
    std::vector<std::shared_ptr<UserInfo>> m_Retired;
};
