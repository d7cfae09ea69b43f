#include "game/flow/service/MainService.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/SpawnZone.h"
#include "game/arena/Unit.h"
#include "game/arena/camera/ScreenShark.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/waves/UIMatchInfor.h"
#include "game/frame/AudioManager.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunExtensions.h"

namespace {

zv::Ref<MainService> s_Instance;

bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

template <class Fn> void ForEachRun(Fn&& fn) {
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && info->RunData) fn(*info->RunData);
}

} // namespace

MainService* MainService::Instance() {
    if (MainService* s = s_Instance.Get()) return s;
    if (MainService* found = zv::FindObjectOfType<MainService>()) s_Instance = found;
    return s_Instance.Get();
}

void MainService::Awake() {
    UpdatableBase::Awake();
    if (!s_Instance) s_Instance = this;
}

void MainService::Start() {
    if (::ScreenShark* shake = ScreenShark.Get(); shake && Player) {
        zv::Ref<::ScreenShark> ref(shake);
        Player->OnTookDamage.Add(
            [ref](Unit* u, int v, zv::Vec3 d, float a, bool c, bool m, bool dg, bool p, float s, HitType t) {
                if (::ScreenShark* sh = ref.Get()) sh->OnPlayerTookDamage(u, v, d, a, c, m, dg, p, s, t);
            });
    }
    if (EntitySpawnerManager* spawner = SpawnerManager.Get())
        m_EntitySpawnSub = spawner->OnEntitySpawn.Add([this](Unit* u, EntityType t) { OnEntitySpawn(u, t); });
    m_EndWaveSub = EventHelper::onEndWaveTimeout.Add([this] { OnEndWaveTimerTimeout(); });
}

void MainService::OnDestroy() {
    UpdatableBase::OnDestroy();
    if (EntitySpawnerManager* spawner = SpawnerManager.Get()) spawner->OnEntitySpawn.Remove(m_EntitySpawnSub);
    EventHelper::onEndWaveTimeout.Remove(m_EndWaveSub);
    if (s_Instance.Get() == this) s_Instance.Reset();
}

zv::Routine MainService::SpawnUI() {
    if (const auto& spawn = FlowHooks::Instance().SpawnUI) co_await spawn(*this);
}

void MainService::OnUpdate() {
    if (::ScreenShark* shake = ScreenShark.Get()) shake->OnUpdate(zv::Time::DeltaTime());
}

void MainService::OnWaveEnter() {
    RunData* local = RunData::Instance();
    // Box items left lying are sold at the value of the wave now starting.
    if (local)
        for (PropCard* card : BoxItems)
            if (card)
                local->AddGold(
                    ItemService::GetRecyclingValue(RunData::GameWave, card->CardPrice(), false, true));
    BoxItems.clear();

    if (GameManager* flow = GameManager::Instance()) {
        m_ItemScene = flow->CreateCacheScene("ItemesScene");
        m_ConsumableScene = flow->CreateCacheScene("ConsumablesScene");
        m_BoxItemsScene = flow->CreateCacheScene("BoxItemsScene");
    }
    if (const auto& page = FlowHooks::Instance().SetPlayerPageState) page(1);
    m_IsHordeWave = local && local->IsEliteWave(EliteType::HORDE);
    ForEachRun([](RunData& run) {
        run.mTempStats.Reset();
        run.mLinkedStats.Reset();
        run.ResetCache();
    });
    m_Cleaningup = false;
    m_NbBossesKilledThisWave = 0;

    const float mapSize = local ? static_cast<float>(local->Effects.GetInt(EffectKey::map_size)) : 0.0f;
    const float scale = (IsLive() ? 5.0f : 1.0f) + mapSize * 0.01f;
    SpawnZone::SetMapScale(scale);
    if (CameraBounds) CameraBounds->SetLocalScale({std::max(scale, 1.0f), std::max(scale, 1.0f), 1});

    if (local) {
        const int p = local->Effects.GetInt(EffectKey::gain_pct_gold_start_wave);
        if (p >= 1 && RunData::GameWave < RunData::NumberofWaves)
            local->AddGold(static_cast<int>(static_cast<float>(local->Gold * p) * 0.01f));
    }
}

void MainService::ClearCache() {
    m_ItemScene = nullptr;
    m_ConsumableScene = nullptr;
    m_BoxItemsScene = nullptr;
}

void MainService::OnEntitySpawn(Unit* unit, EntityType type) {
    if (!unit) return;
    if (type != EntityType::ENEMY && type != EntityType::BOSS) return;
    zv::Ref<MainService> self(this);
    unit->AddUnitDead(
        [self](Unit* dead, Unit* killer) {
            if (MainService* s = self.Get()) s->OnEnemyDied(dead, killer);
        },
        this);
    ForEachRun([](RunData& run) { run.mLinkedStats.Reset(); });
}

void MainService::OnEnemyDied(Unit* enemy, Unit* killer) {
    (void)killer;
    ForEachRun([](RunData& run) { run.mLinkedStats.Reset(); });
    if (m_Cleaningup || !enemy) return;
    // The final boss ends the last wave (the second one, when the run doubles its bosses).
    if (dynamic_cast<Boss*>(enemy)) {
        const RunData* local = RunData::Instance();
        const int doubleBoss = local ? local->Effects.GetInt(EffectKey::double_boss) : 0;
        const bool final = doubleBoss < 1 || ++m_NbBossesKilledThisWave >= 2;
        if (final && RunData::GameWave == RunData::NumberofWaves - 1)
            if (UIMatchInfor* director = UIMatchInfor::Instance()) director->SetGameTimeDownToOver();
    }
}

void MainService::AddAIPlayerDead() {
    if (!IsLive()) return;
    zv::Ref<MainService> self(this);
    for (const auto& info : PlayerManager::Instance()->players) {
        if (!info || info->HasControl() || !info->PlayerController) continue;
        info->PlayerController->AddUnitDead(
            [self](Unit* dead, Unit* killer) {
                if (MainService* s = self.Get()) s->OnEnemyDied(dead, killer);
            },
            this);
    }
}

void MainService::OnGameResumed() {
    if (GameManager* flow = GameManager::Instance())
        m_BoxItemsScene = flow->CreateCacheScene("BoxItemsScene");
    if (Player) Player->ResumedGameSetStats();
    SaveManager* saves = SaveManager::Instance();
    const GameData* data = GameData::Instance();
    if (saves && saves->GameSaveData && data) {
        const std::vector<int>& stored = saves->GameSaveData->BoxItems;
        for (std::size_t i = stored.size(); i-- > 0;) {
            const int id = stored[i];
            if (id >= 0 && static_cast<std::size_t>(id) < data->AllProp.size() &&
                data->AllProp[static_cast<std::size_t>(id)])
                BoxItems.push_back(data->AllProp[static_cast<std::size_t>(id)].get());
        }
    }
    OnEndWaveTimerTimeout();
}

bool MainService::IsLastWave() const {
    if (IsLive() && RunData::GameWave == 2) return true;
    const DifficultyCard* difficulty = RunData::Difficulty;
    return difficulty && RunData::GameWave + 1 == static_cast<int>(difficulty->LevelTime.size());
}

void MainService::OnWaveTimerTimeout() {
    ForEachRun([](RunData& run) { run.mTempStats.Reset(); });
    const bool last = IsLastWave();
    ForEachRun([](RunData& run) {
        if (const auto* stats = run.Effects.GetList<StatEffect>(EffectKey::stats_end_of_wave))
            for (const StatEffect* e : *stats)
                if (e) run.AddState(e->Key, e->value);
        RunExtensions::ConvertStats(
            run, run.Effects.GetList<ConvertStatEffect>(EffectKey::convert_stats_end_of_wave), true);
    });
    ManageHarvesting();
    CleanUpRoom(last, false, false);
    if (last) PlayOneOf(RunWonSounds, -0.05f, true);
    ForEachRun([](RunData& run) { run.mTempStats.Reset(); });
}

void MainService::ManageHarvesting() {
    RunData* local = RunData::Instance();
    if (!local) return;
    const float h = local->GetAllStat(EffectKey::stat_harvesting);
    const int p = local->Effects.GetInt(EffectKey::pacifist);
    if (h == 0 && p == 0) return;
    int enemies = 0;
    if (EntitySpawnerManager* spawner = SpawnerManager.Get())
        enemies = static_cast<int>(spawner->GetllAllEnemies().size()) + spawner->EnemiesRemovedForPerf;
    int q = ExtensionsStatic::FloatToInt(static_cast<float>(p * enemies) * 0.01f);
    if (m_IsHordeWave) q = static_cast<int>(static_cast<float>(q) * 0.5f);
    const int amount = static_cast<int>(h + static_cast<float>(q));
    local->AddGold(amount);
    local->AddXP(amount);
    if (const auto& tip = FlowHooks::Instance().ShowHarvestTip; tip && Player) {
        const zv::Vec3 at = Player->GetTransform().Position();
        tip(amount, at.x, at.y);
    }
    if (h != 0) StartRoutine(OnHarvestingTimerTimeout());
}

zv::Routine MainService::OnHarvestingTimerTimeout() {
    co_await zv::WaitForSeconds(HARVESTING_DELAY);
    RunData* local = RunData::Instance();
    if (!local) co_return;
    const float harvesting = local->GetStat(EffectKey::stat_harvesting);
    if (RunData::GameWave < RunData::NumberofWaves) {
        const float growth = static_cast<float>(local->Effects.GetInt(EffectKey::harvesting_growth));
        const int g = static_cast<int>(std::ceil(harvesting * growth * 0.01f));
        if (g > 0) local->AddState(EffectKey::stat_harvesting, g);
    } else {
        local->RemoveState(EffectKey::stat_harvesting, static_cast<int>(std::ceil(harvesting * 0.1f)));
    }
}

void MainService::CleanUpRoom(bool is_last_wave, bool is_run_lost, bool is_run_won) {
    GameManager* flow = GameManager::Instance();
    if (is_run_lost) {
        m_IsRunLost = true;
        if (flow) flow->GameFinish(false);
        PlayOneOf(RunLostSounds, -0.05f, true);
    } else {
        if (is_last_wave || is_run_won) {
            m_IsRunWon = true;
            if (flow) flow->GameFinish(true);
        }
        if (const DifficultyCard* difficulty = RunData::Difficulty) {
            const int level = difficulty->Level();
            SaveData* saves = SaveData::Instance();
            if (saves->GetDifficultyMaxLevel(level) < RunData::GameWave + 1)
                saves->SetDifficultyMaxLevel(level, RunData::GameWave + 1);
        }
    }
    PlayOneOf(EndWaveSounds, 0, false);
    m_ItemsSpawnedThisWave = 0;
    m_Cleaningup = true;
    if (Player) Player->CleanUp();
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && !info->HasControl() && info->PlayerController) info->PlayerController->CleanUp();
    if (UIMatchInfor* director = UIMatchInfor::Instance()) director->CleaupRoom();
    if (EntitySpawnerManager* spawner = SpawnerManager.Get()) spawner->CleanUpRoom();
}

void MainService::OnEndWaveTimerTimeout() {
    if (m_IsRunLost || m_IsRunWon || IsLastWave()) return;
    if (const auto& open = FlowHooks::Instance().OpenRestPhase) open();
}

void MainService::PlayOneOf(const std::vector<Clip>& clips, float volume_mod, bool always_play) {
    if (clips.empty()) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    const int i = zv::Random::Global().Range(0, static_cast<int>(clips.size()));
    audio->Play2D(clips[static_cast<std::size_t>(i)], volume_mod, 0, always_play);
}
