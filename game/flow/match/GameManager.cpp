/*
 * Runs a match from scene start to win or loss as a chain of steps joined by routines, timers and
 * callbacks. A start routine loads the map and the screens, the player lands, and WaveEntry sets
 * up opponents, wave record, spawner and pools. After the round comes the rest phase; CompleteWork
 * then raises the wave number, unloads the wave's cache scenes and lands the player again. The
 * match state lives in ArenaHooks, the wave number and difficulty in RunData, and the participants
 * in PlayerManager's roster, so other code sees the same values.
 */
#include "game/flow/match/GameManager.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Armature.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tweens.h"
#include "engine/device/Device.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "game/adgate/Advertisement.h"
#include "game/ads/AdMgrHelper.h"
#include "game/ads/channels/DYMgr.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/camera/CameraController.h"
#include "game/arena/effects/EffectPoolManager.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/players/PlayerReferences.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/npc/NPCManager.h"
#include "game/flow/service/MainService.h"
#include "game/flow/waves/UIMatchInfor.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/CharacterCard.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/records/WaveData.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"

namespace {

zv::Ref<GameManager> s_Instance;

bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

float Clock() {
    return zv::Time::TimeSinceStart();
}

} // namespace

// The cached manager answers while it lives; after that a scene search refills the cache. The
// result is null when the search finds none.
GameManager* GameManager::Instance() {
    if (GameManager* g = s_Instance.Get()) return g;
    if (GameManager* found = zv::FindObjectOfType<GameManager>()) s_Instance = found;
    return s_Instance.Get();
}

// The state is kept in ArenaHooks rather than here, so arena code can read it without knowing this
// class.
MatchState GameManager::GetMatchState() {
    return ArenaHooks::Instance().GetMatchState();
}

void GameManager::SetMatchState(MatchState state) {
    ArenaHooks::Instance().SetMatchState(state);
}

// Null until Awake has made the player, and for the whole scene if the template makes none, so
// callers have to check.
FirstPlayerController* GameManager::LocalPlayer() const {
    PlayerReferences* refs = m_LocalPlayerReferences.Get();
    return refs ? refs->FirstPlayer.Get() : nullptr;
}

// Scene start, first half: the local player exists before any other part of the scene starts
// (the spawner takes it as its reference point when it starts).
void GameManager::Awake() {
    UpdatableBase::Awake();
    // A manager that is already registered keeps its place.
    if (!s_Instance) s_Instance = this;
    InstallHooks();

    PlayerManager* roster = PlayerManager::Instance();
    if (!roster->GetMyPlayer()) {
        zv::Log::Warning("GameManager: the roster has no local participant; the game scene makes one");
        roster->InitMyPlayer();
    }
    GameData* data = GameData::Instance();
    // Without game data the path is empty, no object is made and the check below returns early.
    // That is why data can be used unchecked further down.
    const std::string path = data ? data->LocalPlayerTemplate : std::string();
    FirstPlayerController::RegisterTemplateClass();
    // Registered from content on first use; after that the prefab registry already knows the path.
    if (!path.empty() && !zv::Prefabs::Find(path)) UnitTemplate::RegisterFromContent(path);
    zv::GameObject* obj = path.empty() ? nullptr : zv::Prefabs::Instantiate(path);
    PlayerReferences* refs = obj ? obj->GetComponent<PlayerReferences>() : nullptr;
    if (!refs || !refs->FirstPlayer) {
        zv::Log::ErrorF("GameManager: the local-player template \"{}\" makes no player", path);
        if (obj) zv::GameObject::Destroy(obj);
        return;
    }
    obj->GetTransform().SetPosition({0, 0, 0});
    m_LocalPlayerReferences = refs;
    FirstPlayerController* player = refs->FirstPlayer.Get();
    // The player gets the address of the shared stats, not a copy, so GameData has to outlive it.
    // The roster record and the body then point at each other, and OnDestroy clears the record's
    // side.
    player->Stats = &data->PlayerStats;
    UserInfo* me = roster->GetMyPlayer();
    player->Info = me;
    me->PlayerController = player;
    // The player waits at the parking place until the first landing brings it down.
    ResetPlayerPos();
}

// Scene start, second half: the scene's parts are set by now.
void GameManager::Start() {
    if (::MainService* service = MainService.Get()) service->Player = LocalPlayer();
    SetMatchState(MatchState::Wait);
    GameIsWin = false;
    GameCombatTime = 0;
    // Read once, because the choice is needed several times below and GameRestart clears the flag
    // itself.
    const bool retry = GameIsRetry;
    if (retry) {
        // A retry starts like a new run for everyone: last run's opponents are dropped before
        // the new ones come, and every participant left starts its run over.
        PlayerManager* roster = PlayerManager::Instance();
        // Walking from the end keeps a removal from shifting entries still to be visited. Each
        // record goes into m_Retired before it leaves the roster, so it stays alive after the
        // removal.
        if (IsLive())
            for (std::size_t i = roster->players.size(); i-- > 0;)
                if (roster->players[i] && !roster->players[i]->HasControl()) {
                    m_Retired.push_back(roster->players[i]);
                    roster->RemovePlayer(roster->players[i]->AccountID);
                }
        for (const auto& info : roster->players)
            if (info && info->RunData) info->RunData->Reset(true);
    }
    // The AI players grow by the waves already played when they are made: a new or retried
    // run has played none, whatever the last run reached (only a resumed run keeps its wave).
    if (retry || !RunData::ResumedFromState) RunData::GameWave = 0;
    // In Live this group serves wave 0; WaveEntry replaces it from wave 1 on.
    InitAIPlayer(LIVE_FIRST_OPPONENTS);
    StartRoutine(retry ? GameRestart() : GameStart());
}

void GameManager::OnDestroy() {
    UpdatableBase::OnDestroy();
    // Pending timers and tweens of the manager are stopped before anything is unlinked, so their
    // callbacks do not meet a half-dismantled scene.
    zv::Timers::Instance().CancelAll(this);
    zv::Tweens::Instance().KillAll(this);
    // Roster records are not part of the scene and must not keep pointers to bodies that go with
    // it. The local record is cleared only if it still names this player, so a link to another
    // body survives.
    if (FirstPlayerController* player = LocalPlayer())
        if (player->Info && player->Info->PlayerController == player)
            player->Info->PlayerController = nullptr;
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && !info->HasControl()) info->PlayerController = nullptr;
    ClearSceneInstances();
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void GameManager::InstallHooks() {
    ArenaHooks& hooks = ArenaHooks::Instance();
    // The hooks sit in a shared object that can outlast the manager. The ones that need it capture
    // a Ref and answer null once it is gone; the time hook asks the director and gives 0 without
    // one.
    zv::Ref<GameManager> self(this);
    hooks.LocalPlayer = [self]() -> Unit* {
        GameManager* g = self.Get();
        return g ? g->LocalPlayer() : nullptr;
    };
    hooks.GetSpawner = [self]() -> ::EntitySpawnerManager* {
        GameManager* g = self.Get();
        return g ? g->EntitySpawnerManager.Get() : nullptr;
    };
    hooks.CreateCacheScene = [self](std::string_view name) -> zv::Scene* {
        GameManager* g = self.Get();
        return g ? g->CreateCacheScene(name) : nullptr;
    };
    hooks.GetCurrentTime = [] {
        UIMatchInfor* director = UIMatchInfor::Instance();
        return director ? director->GetCurrentTime() : 0;
    };
}

// The next game scene finds fresh services of its own.
void GameManager::ClearSceneInstances() {
    ArenaHooks& hooks = ArenaHooks::Instance();
    hooks.LocalPlayer = nullptr;
    hooks.GetSpawner = nullptr;
    hooks.CreateCacheScene = nullptr;
    hooks.GetCurrentTime = nullptr;
    AudioManager::ClearInstance();
    ItemService::SetInstance(nullptr);
    // Runs last, when the hooks and services above are already cleared, so a handler cannot count
    // on them.
    if (const auto& others = FlowHooks::Instance().SceneDestroyed) others();
}

std::string GameManager::RunLabel() const {
    // Gives "<character>_<level>" for the reports: a character named Knight at level 3 becomes
    // "Knight_3". With neither a character nor a difficulty it is "_0".
    const RunData* run = RunData::Instance();
    const CharacterCard* character = run ? run->CurrentCharacter : nullptr;
    const int level = RunData::Difficulty ? RunData::Difficulty->Level() : 0;
    return fmt::format("{}_{}", character ? character->ItemName : std::string(), level);
}

zv::Routine GameManager::LoadingMap() {
    // The old document is dropped first, so a run without a difficulty or a failed load leaves
    // m_MapAsset empty, and BuildMap then logs it.
    m_MapAsset.reset();
    const DifficultyCard* difficulty = RunData::Difficulty;
    if (!difficulty) co_return;
    const std::string key = difficulty->DifficultyMapInfor.MapAssetName;
    zv::ContentHandle handle = ExtensionsStatic::AsyncLoadAssetByKey<nlohmann::ordered_json>(key);
    co_await handle;
    if (handle.Succeeded()) m_MapAsset = handle.Get<nlohmann::ordered_json>();
}

bool GameManager::BuildMap() {
    const std::string key =
        RunData::Difficulty ? RunData::Difficulty->DifficultyMapInfor.MapAssetName : std::string();
    const auto* doc = static_cast<const nlohmann::ordered_json*>(m_MapAsset.get());
    if (!doc || !doc->is_object()) {
        // Without its map the arena has no spawn zone; the waves still run their course.
        zv::Log::ErrorF("GameManager: the map \"{}\" could not be loaded", key);
        return false;
    }
    // The start routines go on whatever comes back, so a document that Create refuses does not
    // hold up the run.
    return MapMananger::Create(MapContainer, *doc, key) != nullptr;
}

// Shared by new, resumed and retried runs once the map and screens are up. The director's data and
// the smoke colour need a difficulty and are skipped without one; the event is reported either
// way.
void GameManager::AfterStartSteps(bool retry) {
    if (UIMatchInfor* director = UIMatchInfor::Instance(); director && RunData::Difficulty)
        director->InitData(*RunData::Difficulty);
    Reporter::Event(retry ? "RestartGame" : "StartGame", RunLabel());
    if (FirstPlayerController* player = LocalPlayer(); player && RunData::Difficulty)
        if (zv::ParticleSystemComponent* smoke = player->RunSmoke.Get())
            smoke->System().SetStartColor(RunData::Difficulty->DifficultyMapInfor.MapColor);
}

// The map is built before the service spawns its screens, and a frame ends after each of the two
// before AfterStartSteps runs. A resumed run then lands in the rest phase, a new one in wave 0.
zv::Routine GameManager::GameStart() {
    if (!RunData::Difficulty)
        zv::Log::Error("GameManager: the run has no difficulty; the game scene starts none");
    co_await LoadingMap();
    BuildMap();
    co_await zv::EndOfFrame();
    if (::MainService* service = MainService.Get()) co_await service->SpawnUI();
    co_await zv::EndOfFrame();
    AfterStartSteps(false);
    if (RunData::ResumedFromState) {
        GameResumed();
    } else {
        RunData::GameWave = 0;
        EnterLevel();
    }
    // EnterLevel and GameResumed return once the landing has begun, so recording starts with the
    // landing rather than after it.
    DYMgr::StartRecord();
}

zv::Routine GameManager::GameRestart() {
    co_await LoadingMap();
    BuildMap();
    co_await zv::EndOfFrame();
    if (::MainService* service = MainService.Get()) co_await service->SpawnUI();
    co_await zv::EndOfFrame();
    // Cleared here so that the next scene start counts as an ordinary one unless a retry is asked
    // for again.
    GameIsRetry = false;
    RunData::GameWave = 0;
    // A retried run never resumes a snapshot.
    RunData::ResumedFromState = false;
    AfterStartSteps(true);
    EnterLevel();
    DYMgr::StartRecord();
}

// Leads into the rest phase instead of a wave: WaveEntry does not run, and GameWave keeps its
// value until CompleteWork raises it. Without save data the combat time stays at the 0 set in
// Start.
void GameManager::GameResumed() {
    if (SaveManager* saves = SaveManager::Instance(); saves && saves->GameSaveData)
        GameCombatTime = saves->GameSaveData->GameCombatTime;
    zv::Ref<GameManager> self(this);
    PlayLanding([self] {
        GameManager* g = self.Get();
        if (!g) return;
        SetMatchState(MatchState::Shoping);
        if (::MainService* service = g->MainService.Get()) service->OnGameResumed();
        if (PlayerReferences* refs = g->LocalPlayerReferences(); refs && refs->CameraFollow) {
            refs->CameraFollow->SetLocalPosition({0, 0, 0});
            if (CameraController* camera = CameraController::Instance())
                camera->SetFollow(&refs->CameraFollow->Owner());
        }
        if (FirstPlayerController* player = g->LocalPlayer(); player && player->SkeletonAniamtion)
            player->SkeletonAniamtion->Play("Idle", 0);
        RunData::ResumedFromState = false;
    });
}

// Plays the landing cutscene and runs a timer of the same length, calling done when the timer
// completes. Without a player the fallback duration is used, so the flow still moves on.
void GameManager::PlayLanding(std::function<void()> done) {
    FirstPlayerController* player = LocalPlayer();
    const float duration =
        player ? player->PlayCutscene(MoveState::CutsceneEnd, 1) : PlayerController::MISSING_CUTSCENE_SECONDS;
    zv::Ref<GameManager> self(this);
    zv::TimerDesc desc;
    desc.Duration = duration;
    desc.Owner = this;
    // The player comes down from the parking place onto the arena's centre: each tick takes
    // its position by the part of the landing still to go, so it reaches the origin at the end.
    desc.OnTick = [self, duration](float elapsed) {
        GameManager* g = self.Get();
        FirstPlayerController* p = g ? g->LocalPlayer() : nullptr;
        if (!p) return;
        // The clamp keeps a late tick from making the factor negative and carrying the player past
        // the origin. The factor applies to the position the last tick left, so the parts
        // multiply: from y 1000 with duration 1, ticks at 0.25, 0.5 and 0.75 give 750, 375 and
        // 93.75, and a tick at 1 gives 0. A zero duration goes straight to the origin.
        const float ratio = duration > 0 ? std::clamp(1.0f - elapsed / duration, 0.0f, 1.0f) : 0.0f;
        zv::Transform& t = p->GetTransform();
        const zv::Vec3 at = t.Position();
        t.SetPosition({at.x * ratio, at.y * ratio, at.z});
    };
    desc.OnComplete = std::move(done);
    m_Timer = zv::Timers::Instance().Start(std::move(desc));
}

void GameManager::EnterLevel() {
    zv::Ref<GameManager> self(this);
    PlayLanding([self] {
        if (GameManager* g = self.Get()) g->WaveEntry();
    });
}

void GameManager::WaveEntry() {
    if (PlayerReferences* refs = LocalPlayerReferences(); refs && refs->CameraFollow) {
        refs->CameraFollow->SetLocalPosition({0, 0, 0});
        if (CameraController* camera = CameraController::Instance())
            camera->SetFollow(&refs->CameraFollow->Owner());
    }
    // Wave 0 keeps the opponents made in Start. Later Live waves replace them with a larger group:
    // wave 3 asks for three times LIVE_OPPONENTS_PER_WAVE plus LIVE_FIRST_OPPONENTS. The old ones
    // must go first, because InitAIPlayer makes a body for each non-local record in the roster,
    // whether it has one or not.
    if (IsLive() && RunData::GameWave > 0) {
        DestroyAIPlayer();
        InitAIPlayer(LIVE_OPPONENTS_PER_WAVE * RunData::GameWave + LIVE_FIRST_OPPONENTS);
    }
    // Set back to the configured amount at each wave entry, so nothing left from the last wave
    // carries over.
    RunData::ShopBuyAssetCount = ClientStaticConfig::Instance()->ShopBuyAssetCount;

    const GameData* data = GameData::Instance();
    const int count = data ? static_cast<int>(data->AllWaveData.size()) : 0;
    const int index = GameData::GetWaveIndex(RunData::GameWave, count);
    // The manager owns a copy of the content's wave, so a change made to it leaves GameData as it
    // was. The spawner receives a bare pointer, so m_Wave has to stay in place during the wave. A
    // negative index yields a default record, which keeps that pointer valid.
    m_Wave = index >= 0 ? std::make_unique<WaveData>(data->AllWaveData[static_cast<std::size_t>(index)])
                        : std::make_unique<WaveData>();
    if (index < 0) zv::Log::Error("GameManager: the content has no waves; the wave spawns nothing");

    if (::EntitySpawnerManager* spawner = EntitySpawnerManager.Get()) spawner->EnterWave(m_Wave.get());
    if (FirstPlayerController* player = LocalPlayer()) player->Init();
    if (::MainService* service = MainService.Get()) service->OnWaveEnter();
    if (::ProjectilesPool* pool = ProjectilesPool.Get()) pool->CreateCache();
    if (::EffectPoolManager* effects = EffectPoolManager.Get()) effects->SetCleanUpState(false);
    if (UIMatchInfor* director = UIMatchInfor::Instance()) director->EnterLevel(*m_Wave);
    // Opponents are initialised after the spawner, service and director have entered the wave, and
    // placed after their own Init. The local player and records without a body are passed over.
    for (const auto& info : PlayerManager::Instance()->players) {
        if (!info || info->HasControl() || !info->PlayerController) continue;
        info->PlayerController->Init();
        const zv::Vec2 at = ExtensionsStatic::GetRandPos(EntitySpawnerManager::EDGE_MAP_DIST);
        info->PlayerController->GetTransform().SetPosition({at.x, at.y, 0});
    }
    // The ad runs as a routine of its own; the wave entry does not wait for it.
    StartRoutine(Advertisement::PlayAD(
        [] { AdMgrHelper::ShowAD(ClientStaticConfig::Instance()->EnableStartWaveAD); }));
}

// Taking the time stamp here keeps the landing and the rest phase out of the combat time.
void GameManager::StartPlayGame() {
    SetMatchState(MatchState::Playing);
    m_RecordTime = Clock();
}

// Moving the stamp with each count keeps a stretch from being added twice. Started at 10, counted
// at 40 and again at 45, the total grows by 30 and then by 5.
void GameManager::CountCombatTime() {
    const float now = Clock();
    GameCombatTime += now - m_RecordTime;
    m_RecordTime = now;
}

void GameManager::GameRoundOver() {
    if (::MainService* service = MainService.Get()) service->OnWaveTimerTimeout();
    // The safe circle does not follow anyone into the rest phase.
    if (MapMananger* map = MapMananger::Instance()) map->ResetLiveModeCircle();
    if (::EffectPoolManager* effects = EffectPoolManager.Get()) effects->SetCleanUpState(true);
    // Only a round in play moves on to the rest phase. If GameFinish has already set Finish, that
    // state stands and the director is not told of a level end.
    if (GetMatchState() == MatchState::Playing) {
        if (UIMatchInfor* director = UIMatchInfor::Instance()) director->LevelOver();
        SetMatchState(MatchState::Shoping);
    }
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && info->AccountID != PlayerManager::Instance()->AccountID && info->PlayerController)
            info->PlayerController->GameRoundOver();
    StartRoutine(
        Advertisement::PlayAD([] { AdMgrHelper::ShowAD(ClientStaticConfig::Instance()->EnableEndWaveAD); }));
    CountCombatTime();
}

void GameManager::GamePause(bool pause) {
    if (pause) {
        // A second pause would remember Pause itself, and the resume could never leave it.
        if (GetMatchState() == MatchState::Pause) return;
        CameraController::SetGameTimeScale(0);
        // Must be read before the state is overwritten: a pause during Shoping returns to Shoping,
        // one during Playing to Playing.
        m_LastMatchState = GetMatchState();
        SetMatchState(MatchState::Pause);
    } else {
        SetMatchState(m_LastMatchState);
        CameraController::SetGameTimeScale(1);
    }
}

void GameManager::GameFinish(bool win) {
    // In Single mode the saved run is deleted whatever the result, so a finished run is not left
    // behind to be resumed.
    if (ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Single)
        if (SaveManager* saves = SaveManager::Instance()) saves->DeleteGameData();
    GameIsWin = win;
    SetMatchState(MatchState::Finish);
    if (PlayerReferences* refs = LocalPlayerReferences()) refs->StopAllRoutines();
    const int level = RunData::Difficulty ? RunData::Difficulty->Level() : 0;
    const RunData* run = RunData::Instance();
    const std::string character =
        run && run->CurrentCharacter ? run->CurrentCharacter->ItemName : std::string();
    if (win) {
        Reporter::Event("GameSuccess", RunLabel());
        SaveManager::UpdateCharacterMaxLevel(character, level);
        const GameData* data = GameData::Instance();
        const std::size_t next = static_cast<std::size_t>(level) + 1;
        // Winning level 2 opens entry 3, provided the list has at least four entries and that one
        // is set. The new-difficulty mark is made only while the entry's lock state is 0, so
        // winning the same level again does not raise it once the entry is unlocked.
        if (data && level >= 0 && next < data->AllDifficulty.size() && data->AllDifficulty[next]) {
            const std::string& name = data->AllDifficulty[next]->ItemName;
            if (SaveManager::GetLockState(name) == 0) {
                SaveData::Instance()->SetNewDifficulty(1);
                SaveManager::UpdateLockState(name, 1);
            }
        }
    } else {
        Reporter::Event("GameFail", RunLabel());
    }
    if (UIMatchInfor* director = UIMatchInfor::Instance()) director->GameFinish(win);
    DYMgr::StopRecord();
    CountCombatTime();
}

void GameManager::GoNextLevel(std::function<void()> callBack) {
    SetMatchState(MatchState::Wait);
    // The camera lets go before the take-off, or it would follow the player up.
    if (CameraController* camera = CameraController::Instance()) camera->SetFollow(nullptr);
    FirstPlayerController* player = LocalPlayer();
    const float duration = player ? player->PlayCutscene(MoveState::CutsceneStart, 1)
                                  : PlayerController::MISSING_CUTSCENE_SECONDS;
    if (player) {
        // The tween reads and moves the body through a Ref, as the body may go before the tween
        // ends. Its owner is the player's object and not the manager, which is what lets
        // ResetPlayerPos stop it.
        zv::Ref<zv::GameObject> body(&player->Owner());
        const zv::Vec3 from = player->GetTransform().Position();
        zv::Tweens::Instance()
            .To<zv::Vec3>([body] { return body ? body->GetTransform().Position() : zv::Vec3{}; },
                          [body](zv::Vec3 v) {
                              if (body) body->GetTransform().SetPosition(v);
                          },
                          {from.x, from.y + TAKE_OFF_RISE, from.z}, duration)
            .SetEase(zv::Ease::InOutQuint)
            .SetOwner(&player->Owner());
    }
    // A separate timer, so callBack comes even without a player. It fires after the
    // TAKE_OFF_CALLBACK_PART share of the cutscene's length, independently of the tween.
    m_Timer = zv::Timers::Instance().After(duration * TAKE_OFF_CALLBACK_PART, std::move(callBack), this);
}

// Clears the rest phase's characters and screens, then parks the player and resets the camera. The
// screen hooks are optional and are tested before each call.
void GameManager::ReadEnterNextLevel() {
    const FlowHooks& hooks = FlowHooks::Instance();
    if (hooks.SetPlayerPageState) hooks.SetPlayerPageState(0);
    if (NPCManager* keepers = NPCManager::Instance()) {
        keepers->HideNPC(NPCType::ShopNPC);
        keepers->HideNPC(NPCType::LevelNPC);
    }
    if (hooks.HideNPC) hooks.HideNPC();
    if (hooks.ClearAllUI) hooks.ClearAllUI();
    ResetPlayerPos();
    if (CameraController* camera = CameraController::Instance()) camera->ResetPosiont();
}

// The number goes up before the unload starts, because the unload ends in EnterLevel and the next
// WaveEntry picks its wave by it.
void GameManager::CompleteWork() {
    RunData::GameWave += 1;
    StartRoutine(UnloadAllCacheScene());
}

void GameManager::ResetPlayerPos() {
    FirstPlayerController* player = LocalPlayer();
    if (!player) return;
    // A take-off still rising would carry the parked player off again.
    zv::Tweens::Instance().KillAll(&player->Owner());
    zv::Transform& t = player->GetTransform();
    // The height is taken from the screen's width: on a screen 1080 wide the player waits at y
    // 1080 plus PARKING_MARGIN. With x at 0 and z kept, the landing comes straight down.
    const int height = zv::Device::ScreenWidth() + PARKING_MARGIN;
    t.SetPosition({0, static_cast<float>(height), t.Position().z});
}

// A name is recorded once per wave. Asking again logs an error and returns the scene already
// there, so no second scene is made. The names are free again after UnloadAllCacheScene.
zv::Scene* GameManager::CreateCacheScene(std::string_view sceneName) {
    for (const auto& [name, scene] : m_CacheScenes)
        if (name == sceneName) {
            zv::Log::ErrorF("GameManager: the cache scene {} is recorded already this wave", sceneName);
            return scene;
        }
    zv::Scene* scene = zv::SceneManager::CreateScene(std::string(sceneName));
    m_CacheScenes.emplace_back(std::string(sceneName), scene);
    return scene;
}

// Looks the name up before creating it, so asking for a known scene does not set off
// CreateCacheScene's error line.
zv::Scene* GameManager::GetScene(std::string_view sceneName) {
    for (const auto& [name, scene] : m_CacheScenes)
        if (name == sceneName) return scene;
    return CreateCacheScene(sceneName);
}

// Returns copies in the order the scenes were recorded, so the list stays good after they are
// unloaded.
std::vector<std::string> GameManager::CacheSceneNames() const {
    std::vector<std::string> names;
    names.reserve(m_CacheScenes.size());
    for (const auto& entry : m_CacheScenes)
        names.push_back(entry.first);
    return names;
}

zv::Routine GameManager::UnloadAllCacheScene() {
    // The pools and services are told to drop their caches before the scenes are unloaded, so they
    // do not hold on to objects that go with them.
    if (::ProjectilesPool* pool = ProjectilesPool.Get()) pool->ClearCache();
    if (::EffectPoolManager* effects = EffectPoolManager.Get()) effects->ClearCache();
    if (::MainService* service = MainService.Get()) service->ClearCache();
    if (::EntitySpawnerManager* spawner = EntitySpawnerManager.Get()) spawner->ClearCache();
    if (GameData* data = GameData::Instance()) data->ClearCache();
    // The list is taken over and emptied before waiting, because a scene may be recorded while an
    // unload is in progress. The outer loop then repeats until no new ones have come in.
    while (!m_CacheScenes.empty()) {
        std::vector<std::pair<std::string, zv::Scene*>> scenes = std::move(m_CacheScenes);
        m_CacheScenes.clear();
        for (const auto& entry : scenes) {
            zv::Scene* scene = entry.second;
            if (!scene || !zv::SceneManager::IsLoaded(scene)) continue;
            std::shared_ptr<zv::AsyncOperation> unload = zv::SceneManager::UnloadSceneAsync(scene);
            if (unload) co_await unload;
        }
    }
    // Reached when the unloads awaited above are done, so the next landing starts with the old
    // cache scenes gone.
    EnterLevel();
}

AIPlayerController* GameManager::MakeAIPlayer() {
    GameData* data = GameData::Instance();
    const std::string path = data ? data->AIPlayerTemplate : std::string();
    if (path.empty()) return nullptr;
    AIPlayerController::RegisterTemplateClass();
    if (!zv::Prefabs::Find(path)) UnitTemplate::RegisterFromContent(path);
    zv::GameObject* obj = zv::Prefabs::Instantiate(path);
    AIPlayerController* body = obj ? obj->GetComponent<AIPlayerController>() : nullptr;
    // An object without the AI controller is of no use as an opponent and is destroyed here; the
    // caller gets null and leaves that record without a body.
    if (!body) {
        zv::Log::ErrorF("GameManager: the AI-player template \"{}\" makes no AI player", path);
        if (obj) zv::GameObject::Destroy(obj);
    }
    return body;
}

void GameManager::InitAIPlayer(int Num) {
    PlayerManager* roster = PlayerManager::Instance();
    // Num counts only in Live, where that many participants join the roster first. In other modes
    // bodies are made just for the non-local records already there.
    if (IsLive())
        for (int i = 0; i < Num; ++i)
            roster->InitPlayer();
    GameData* data = GameData::Instance();
    for (const auto& info : roster->players) {
        if (!info || info->AccountID == roster->AccountID) continue;
        AIPlayerController* body = MakeAIPlayer();
        if (!body) continue;
        // Record and body are linked both ways before the stats and AI data are set, so those
        // steps can already reach the record.
        info->PlayerController = body;
        body->Info = info.get();
        body->SetOwnStats(data ? data->AIPlayerStats : UnitStats{});
        body->InitAIData();
    }
    // Called after the loop, when the bodies that could be made are all linked to their records.
    if (::MainService* service = MainService.Get()) service->AddAIPlayerDead();
}

void GameManager::DestroyAIPlayer() {
    PlayerManager* roster = PlayerManager::Instance();
    // The records removed a wave ago have lost their bodies by now.
    m_Retired.clear();
    for (std::size_t i = roster->players.size(); i-- > 0;) {
        // A copy of the shared pointer, not a reference: RemovePlayer changes the list, and the
        // record must outlive its entry. Walking from the end keeps the remaining indices right.
        const std::shared_ptr<UserInfo> info = roster->players[i];
        if (!info || info->AccountID == roster->AccountID) continue;
        if (PlayerController* body = info->PlayerController) zv::GameObject::Destroy(&body->Owner());
        info->PlayerController = nullptr;
        // The body goes at the end of the frame and still reads its record until then.
        m_Retired.push_back(info);
        roster->RemovePlayer(info->AccountID);
    }
}

// Records whose body could not be made, or has been destroyed and unlinked, are left out, so the
// result holds no null pointers.
std::vector<PlayerController*> GameManager::AIPlayers() const {
    std::vector<PlayerController*> out;
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && !info->HasControl() && info->PlayerController) out.push_back(info->PlayerController);
    return out;
}
