/*
 * Runs the rules around a wave: Start subscribes to deaths, spawns, stat, gold and level-up
 * events, and the handlers turn them into loot, stat reloads, sounds and run results. OnWaveEnter
 * resets the per-wave state, OnUpdate drives the timers, OnWaveTimerTimeout pays out and calls
 * CleanUpRoom, and OnEndWaveTimerTimeout opens the rest phase. m_IsRunLost and m_IsRunWon record a
 * decided run and stop later steps, while m_Cleaningup mutes death rewards until the next wave. A
 * player's death can first be held behind a revive offer, which carries a number so that late
 * answers are ignored.
 */
#include "game/flow/service/MainService.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tweens.h"
#include "game/ads/ADBuyUI.h"
#include "game/ads/AdMgrHelper.h"
#include "game/ads/channels/WXShare.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/EntitySpawnerManager.h"
#include "game/arena/Unit.h"
#include "game/arena/camera/CameraController.h"
#include "game/arena/camera/ScreenShark.h"
#include "game/arena/effects/EffectPoolManager.h"
#include "game/arena/monsters/Boss.h"
#include "game/arena/players/AIPlayerController.h"
#include "game/arena/players/FirstPlayerController.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/arena/structures/Structure.h"
#include "game/arena/structures/StructureHooks.h"
#include "game/arena/weapons/WeaponBase.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/loot/PickupItem.h"
#include "game/flow/loot/PickupLoot.h"
#include "game/flow/map/EnterNextLevel.h"
#include "game/flow/map/MapMananger.h"
#include "game/flow/match/GameManager.h"
#include "game/flow/npc/RestPhase.h"
#include "game/flow/waves/UIMatchInfor.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ClientStaticConfig.h"
#include "game/frame/EventHelper.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/Reporter.h"
#include "game/frame/SaveData.h"
#include "game/frame/SaveManager.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/cards/PropCard.h"
#include "game/rules/content/GameData.h"
#include "game/rules/effects/ConvertStatEffect.h"
#include "game/rules/effects/GainStatForEveryStatEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/ProjectileEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/items/ItemService.h"
#include "game/rules/roster/PlayerManager.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/run/RunExtensions.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"
#include "game/rules/weapons/WeaponStats.h"

namespace {

zv::Ref<MainService> s_Instance;
// The safe circle shrinks to its least over a Live wave of this length.
constexpr float LIVE_WAVE_SECONDS = 180;

// The config is read on each call, so it has to exist before the first one.
bool IsLive() {
    return ServerGameConfig::Instance()->mGameMode == ServerGameConfig::GameMode::Live;
}

// Calls fn with the run data of every participant that has some, AI players included; code meant
// for the local player alone uses RunData::Instance() instead.
template <class Fn> void ForEachRun(Fn&& fn) {
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && info->RunData) fn(*info->RunData);
}

} // namespace

MainService* MainService::Instance() {
    if (MainService* s = s_Instance.Get()) return s;
    // Covers callers that come before Awake: the scene search fills the reference, and later calls
    // return it without searching.
    if (MainService* found = zv::FindObjectOfType<MainService>()) s_Instance = found;
    return s_Instance.Get();
}

void MainService::Awake() {
    UpdatableBase::Awake();
    if (!s_Instance) s_Instance = this;
    m_DeathExplosionEffects.push_back(&m_DeathExplosion);
    m_Scaling.reserve(8);
    // The loot code gets the address of this list, so box items it adds are the ones OnWaveEnter
    // sells and GenerateBoxItems lays out.
    m_Loot.BoxItems = &BoxItems;
    m_Loot.LoadSettings();
    if (!LevelupClip) LevelupClip = zv::AudioClip::Load(LEVELUP_CLIP);
}

void MainService::Start() {
    // Handlers that may outlive the service capture this reference and test it on each call; the
    // ones that capture plain this are removed in OnDestroy.
    zv::Ref<MainService> self(this);
    if (Player)
        Player->AddUnitDead(
            [self](Unit* dead, Unit* killer) {
                if (MainService* s = self.Get()) s->OnPlayerDied(dead, killer);
            },
            this);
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
    // Temporary and permanent stat changes share one handler, since either kind makes the computed
    // weapon and structure stats stale.
    m_TempStatSub = EventHelper::onTempStatUpdated.Add(
        [this](RunData* run, std::string_view stat, int value) { OnStatUpdated(run, stat, value); });
    m_StatSub = EventHelper::onStatUpdated.Add(
        [this](RunData* run, std::string_view stat, int value) { OnStatUpdated(run, stat, value); });
    m_GoldSub = EventHelper::onGoldChanged.Add([this](int gold) { OnGoldChange(gold); });
    m_LevelUpSub = EventHelper::onPlayerLevelUp.Add([this] { OnLevelledUp(); });
    m_WillDieSub = EventHelper::onPlayerWillDie.Add(
        [this](const std::function<void()>& die) { ShowPlayerRebirthPage(die); });

    // OnDestroy leaves this hook and the next in place, so both must work without a service: here
    // the cooldown comes back unchanged, and the fruit hook does nothing.
    ArenaHooks::Instance().ApplyCooldownReduction = [self](float cooldown,
                                                           const std::vector<Effect*>& stats) {
        MainService* s = self.Get();
        return s ? s->ApplyCooldownReduction(cooldown, stats) : cooldown;
    };
    StructureHooks::Instance().OnStructureWantedToSpawnFruit = [self](float x, float y) {
        if (MainService* s = self.Get()) s->OnStructureWantedToSpawnFruit({x, y});
    };
    m_Loot.Player = Player;
    m_Loot.UpdateRewardSlider = [](int diamonds) {
        if (const auto& bar = FlowHooks::Instance().UpdateRewardSlider) bar(diamonds);
    };
}

void MainService::OnDestroy() {
    UpdatableBase::OnDestroy();
    // Each removal matches a subscription in Start whose lambda holds a plain this pointer;
    // skipping one would leave a call into a destroyed service.
    if (EntitySpawnerManager* spawner = SpawnerManager.Get()) spawner->OnEntitySpawn.Remove(m_EntitySpawnSub);
    EventHelper::onEndWaveTimeout.Remove(m_EndWaveSub);
    EventHelper::onTempStatUpdated.Remove(m_TempStatSub);
    EventHelper::onStatUpdated.Remove(m_StatSub);
    EventHelper::onGoldChanged.Remove(m_GoldSub);
    EventHelper::onPlayerLevelUp.Remove(m_LevelUpSub);
    EventHelper::onPlayerWillDie.Remove(m_WillDieSub);
    if (s_Instance.Get() == this) s_Instance.Reset();
}

// Without a hook the routine ends at once, so waiting on it costs the caller nothing.
zv::Routine MainService::SpawnUI() {
    if (const auto& spawn = FlowHooks::Instance().SpawnUI) co_await spawn(*this);
}

void MainService::OnUpdate() {
    // Pickups, screen shake and the stacking timer run in every match state; only the Live rules
    // are tied to Playing.
    m_Loot.UpdatePickups();
    const float dt = zv::Time::DeltaTime();
    if (::ScreenShark* shake = ScreenShark.Get()) shake->OnUpdate(dt);
    OnFiveSecondsTimerUpdate(dt);
    if (ArenaHooks::Instance().GetMatchState() == MatchState::Playing) UpdateLiveMode();
}

// Counts down to zero, then adds each temp_stats_stacking effect once to the temporary stats of
// every run. These bonuses pile up over the wave until OnWaveEnter or OnWaveTimerTimeout resets
// them.
void MainService::OnFiveSecondsTimerUpdate(float deltaTime) {
    m_FiveSecondsTimer -= deltaTime;
    if (m_FiveSecondsTimer > 0) return;
    ForEachRun([](RunData& run) {
        if (const auto* list = run.Effects.GetList<StatEffect>(EffectKey::temp_stats_stacking))
            for (const StatEffect* e : *list)
                if (e) run.mTempStats.AddStat(e->Key, e->value);
    });
    // A frame longer than the interval still stacks once.
    m_FiveSecondsTimer = STACKING_INTERVAL;
}

// Live waves pay harvesting at intervals during play as well as at the end, and AI players gain
// effects on the same beat. Both timers restart in OnWaveEnter.
void MainService::UpdateLiveMode() {
    if (!IsLive()) return;
    const float dt = zv::Time::DeltaTime();
    m_UpdateManageHarvestingTime += dt;
    if (m_UpdateManageHarvestingTime >= LIVE_HARVESTING_INTERVAL) {
        m_UpdateManageHarvestingTime = 0;
        ManageHarvesting();
        for (const auto& info : PlayerManager::Instance()->players)
            if (info && !info->HasControl())
                if (auto* ai = dynamic_cast<AIPlayerController*>(info->PlayerController))
                    ai->AddAIDataEffects(-1);
    }
    m_UpdateCircleAreaTime += dt;
    // The size is the share of the wave still left: after 45 seconds it is (180 - 45) / 180 =
    // 0.75.
    if (MapMananger* map = MapMananger::Instance())
        map->SetLiveModeCircleSize((LIVE_WAVE_SECONDS - m_UpdateCircleAreaTime) / LIVE_WAVE_SECONDS);
}

// Only Live mode can answer true. With no AI players at all the loop finds nobody alive and the
// answer is also true, so callers check separately that an AI player has just died.
bool MainService::CheckAllAIPlayerDead() const {
    if (!IsLive()) return false;
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && !info->HasControl() && info->PlayerController && !info->PlayerController->IsDead)
            return false;
    return true;
}

// Prepares everything a wave needs, in order: sell leftovers, open fresh cache scenes, reset stats
// and counters, hand the new state to m_Loot, then size the map and pay the starting bonus.
// RunData::GameWave must already hold the new wave, because the prices and the bonus check read
// it.
void MainService::OnWaveEnter() {
    RunData* local = RunData::Instance();
    // Box items left lying are sold at the value of the wave now starting.
    if (local)
        for (PropCard* card : BoxItems)
            if (card)
                local->AddGold(
                    ItemService::GetRecyclingValue(RunData::GameWave, card->CardPrice(), false, true));
    // Emptied even without a local run, so nothing is sold twice or laid out again in the next
    // rest phase.
    BoxItems.clear();

    if (GameManager* flow = GameManager::Instance()) {
        m_ItemScene = flow->CreateCacheScene("ItemesScene");
        m_ConsumableScene = flow->CreateCacheScene("ConsumablesScene");
        m_BoxItemsScene = flow->CreateCacheScene("BoxItemsScene");
    }
    if (const auto& page = FlowHooks::Instance().SetPlayerPageState) page(1);
    m_IsHordeWave = local && local->IsEliteWave(EliteType::HORDE);
    // Temporary, linked and cached values go together for every run, since values derived in the
    // last wave would otherwise carry over into this one.
    ForEachRun([](RunData& run) {
        run.mTempStats.Reset();
        run.mLinkedStats.Reset();
        run.ResetCache();
    });
    // From here on deaths give loot and trigger death effects again; CleanUpRoom had switched that
    // off.
    m_Cleaningup = false;
    m_UpdateManageHarvestingTime = 0;
    m_UpdateCircleAreaTime = 0;
    m_NbBossesKilledThisWave = 0;
    m_FiveSecondsTimer = STACKING_INTERVAL;
    // m_Loot keeps its own copies of the player, scenes and flags, so a change to one of these
    // members has to be repeated there.
    m_Loot.Player = Player;
    m_Loot.ItemScene = m_ItemScene;
    m_Loot.ConsumableScene = m_ConsumableScene;
    m_Loot.IsHordeWave = m_IsHordeWave;
    m_Loot.Cleaningup = false;
    if (const auto& bar = FlowHooks::Instance().ShowRewardBar) bar();
    // Gold changes are worth a stat reload only if some effect scales with "materials"; this flag
    // lets OnGoldChange return early in all other runs.
    if (local)
        if (const auto* links = local->Effects.GetList<GainStatForEveryStatEffect>(EffectKey::stat_links))
            for (const GainStatForEveryStatEffect* link : *links)
                if (link && link->StatScaled == "materials") m_UpdateStatsOnGoldChanged = true;

    const float mapSize = local ? static_cast<float>(local->Effects.GetInt(EffectKey::map_size)) : 0.0f;
    // A map_size of 20 gives 1 + 0.2 = 1.2 in normal play and 5.2 in Live mode.
    const float scale = (IsLive() ? 5.0f : 1.0f) + mapSize * 0.01f;
    if (MapMananger* map = MapMananger::Instance())
        map->SetMapSize(scale);
    else
        MapMananger::PublishMapScale(scale);
    // The camera bounds follow a growing map but never shrink below 1: a map scale of 0.8 leaves
    // them at 1.
    if (CameraBounds) CameraBounds->SetLocalScale({std::max(scale, 1.0f), std::max(scale, 1.0f), 1});

    if (local) {
        const int p = local->Effects.GetInt(EffectKey::gain_pct_gold_start_wave);
        // The bonus is a percentage of the gold held after the leftovers were sold, cut to a whole
        // number: 255 gold at 10 percent gives 25. From wave NumberofWaves on it is not paid.
        if (p >= 1 && RunData::GameWave < RunData::NumberofWaves)
            local->AddGold(static_cast<int>(static_cast<float>(local->Gold * p) * 0.01f));
    }
}

void MainService::ClearCache() {
    // The loot code clears its lists before its scene pointers are dropped; afterwards the service
    // holds no pointer to a cache scene until OnWaveEnter or OnGameResumed makes new ones.
    m_Loot.ClearCache();
    m_Loot.ItemScene = nullptr;
    m_Loot.ConsumableScene = nullptr;
    m_ItemScene = nullptr;
    m_ConsumableScene = nullptr;
    m_BoxItemsScene = nullptr;
}

// Connects each new unit to the rewards for its death. Enemies and bosses go to OnEnemyDied,
// neutrals to OnNeutralDied, which gives loot only; other types are left alone.
void MainService::OnEntitySpawn(Unit* unit, EntityType type) {
    if (!unit) return;
    zv::Ref<MainService> self(this);
    switch (type) {
    case EntityType::ENEMY:
    case EntityType::BOSS:
        unit->AddUnitDead(
            [self](Unit* dead, Unit* killer) {
                if (MainService* s = self.Get()) s->OnEnemyDied(dead, killer);
            },
            this);
        HookShake(*unit);
        // Stats linked to the number of living enemies change.
        ForEachRun([](RunData& run) { run.mLinkedStats.Reset(); });
        break;
    case EntityType::NEUTRAL:
        unit->AddUnitDead(
            [self](Unit* dead, Unit* killer) {
                if (MainService* s = self.Get()) s->OnNeutralDied(dead, killer);
            },
            this);
        HookShake(*unit);
        break;
    default:
        break;
    }
}

void MainService::OnValueChangeSwitchMap(int value) {
    StartRoutine(SwitchMap(value));
}

// Replaces the current map in steps: destroy the old one, wait for the document, build the new
// one, then wait a frame before touching its portal. If loading fails the container stays empty
// and the error is logged.
zv::Routine MainService::SwitchMap(int value) {
    GameManager* flow = GameManager::Instance();
    zv::Transform* container = flow ? flow->MapContainer : nullptr;
    // The current map goes first.
    if (container)
        for (std::size_t i = container->ChildCount(); i-- > 0;)
            if (zv::Transform* child = container->GetChild(i)) zv::GameObject::Destroy(&child->Owner());
    // Valid values run from 0 to MAP_COUNT - 1; the bounds are checked before the number becomes
    // part of a key.
    const std::string key =
        value >= 0 && value < MAP_COUNT ? "Maps/Arena_" + std::to_string(value) : std::string();
    zv::ContentHandle handle = ExtensionsStatic::AsyncLoadAssetByKey<nlohmann::ordered_json>(key);
    co_await handle;
    const std::shared_ptr<nlohmann::ordered_json> doc =
        handle.Succeeded() ? handle.Get<nlohmann::ordered_json>() : nullptr;
    if (!doc || !doc->is_object()) {
        zv::Log::ErrorF("MainService: the map \"{}\" could not be loaded", key);
        co_return;
    }
    MapMananger* map = MapMananger::Create(container, *doc, key);
    // The frame gives the new map's objects time to start before the portal is shown.
    co_await zv::NextFrame();
    // A map switched in the rest phase brings its portal along.
    if (map && ArenaHooks::Instance().GetMatchState() == MatchState::Shoping)
        if (EnterNextLevel* portal = map->EnterNextLevel.Get()) portal->Show();
}

// Forwards the unit's damage events to the screen shake. The lambda holds a reference rather than
// the pointer, so hits after the shake component is gone do nothing.
void MainService::HookShake(Unit& unit) {
    ::ScreenShark* shake = ScreenShark.Get();
    if (!shake) return;
    zv::Ref<::ScreenShark> ref(shake);
    unit.OnTookDamage.Add(
        [ref](Unit* u, int v, zv::Vec3 d, float a, bool c, bool m, bool dg, bool p, float s, HitType t) {
            if (::ScreenShark* sh = ref.Get()) sh->OnUnitTookDamage(u, v, d, a, c, m, dg, p, s, t);
        });
}

// Handles enemies, bosses and, through AddAIPlayerDead, Live mode's AI players. Linked stats are
// reset first, as they can depend on the number of living enemies and the effects below read
// stats.
void MainService::OnEnemyDied(Unit* enemy, Unit* killer) {
    ForEachRun([](RunData& run) { run.mLinkedStats.Reset(); });
    if (!enemy) return;
    // Units removed while the room is cleared must not drop loot, explode or end the wave a second
    // time; the Live win test below still runs for them.
    if (!m_Cleaningup) {
        // The final boss ends the last wave (the second one, when the run doubles its bosses).
        if (dynamic_cast<Boss*>(enemy)) {
            const RunData* local = RunData::Instance();
            const int doubleBoss = local ? local->Effects.GetInt(EffectKey::double_boss) : 0;
            // Without double_boss the first boss is final and the counter stays untouched. With it
            // the first death counts 1 and is not final, and the second counts 2 and is.
            const bool final = doubleBoss < 1 || ++m_NbBossesKilledThisWave >= 2;
            if (final && RunData::GameWave == RunData::NumberofWaves - 1)
                if (UIMatchInfor* director = UIMatchInfor::Instance()) director->SetGameTimeDownToOver();
        }
        if (Player) Player->HandleStatDamages(EffectKey::dmg_when_death_from_luck);
        ProjectilesOnDeath(enemy);
        ExplodeOnDeath(enemy);
        m_Loot.SpawnLoot(enemy, EntityType::ENEMY, killer);
    }
    LiveModeWinTest(enemy);
}

void MainService::OnNeutralDied(Unit* neutral, Unit* killer) {
    if (!m_Cleaningup) m_Loot.SpawnLoot(neutral, EntityType::NEUTRAL, killer);
}

// Fires the shots of each projectiles_on_death effect from the dead enemy. Computing stats is
// costly for frequent deaths, so they are kept per effect and per shot until ReloadStats clears
// the cache.
void MainService::ProjectilesOnDeath(Unit* enemy) {
    RunData* local = RunData::Instance();
    if (!local || !Player) return;
    const auto* list = local->Effects.GetList<ProjectileEffect>(EffectKey::projectiles_on_death);
    if (!list) return;
    for (const ProjectileEffect* effect : *list) {
        if (!effect || !effect->WeaponStats) continue;
        // Each effect keeps its own stats: two effects with different shots never share them.
        auto& cached = m_ProjOnDeathStatCache[effect];
        for (int k = 0; k < effect->value; ++k) {
            const auto i = static_cast<std::size_t>(k);
            // An effect of value 3 uses slots 0, 1 and 2. A value that has grown since only adds
            // slots, and a slot still empty is tried again at the next death.
            if (cached.size() <= i) cached.resize(i + 1);
            if (!cached[i])
                cached[i] = WeaponService::InitRangedStats(local, effect->WeaponStats.get(), -1, -1, nullptr,
                                                           nullptr, false);
            if (cached[i])
                WeaponService::ManageSpecialSpawnProjectile(Player, enemy, *cached[i],
                                                            effect->AutoTargetEnemy, SpawnerManager.Get(), 0);
        }
    }
}

// Rolls once for all explode_on_death effects together and makes at most one explosion per enemy,
// however many effects the run holds.
void MainService::ExplodeOnDeath(Unit* enemy) {
    RunData* local = RunData::Instance();
    if (!local || !Player) return;
    const auto* list = local->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_death);
    if (!list || list->empty()) return;
    float chance = 0;
    for (const ItemExplodingEffect* e : *list)
        if (e) chance += e->Chance;
    // Chances add up: 0.25 and 0.5 give 0.75, so a roll of 0.8 stops here and a roll of 0.6
    // explodes.
    if (zv::Random::Global().Value() > chance) return;
    // Every explosion effect adds its damage into one blast shaped by the first.
    int damage = 0;
    for (const ItemExplodingEffect* e : *list)
        if (e && e->WeaponStats)
            if (auto stats = WeaponService::InitBaseStats(local, e->WeaponStats.get(), -1, -1, nullptr,
                                                          &m_DeathExplosionEffects, false))
                damage += stats->damage;
    // Damage comes from the computed stats of all effects, while accuracy, critical values and
    // burning come from the first effect's authored stats. If the first has none there is no
    // blast, whatever the others added.
    const ItemExplodingEffect* first = list->front();
    if (!first || !first->WeaponStats) return;
    const WeaponStats& shape = *first->WeaponStats;
    const zv::Vec3 at = enemy->GetTransform().Position();
    WeaponService::Explode(Player, *first, {at.x, at.y}, damage, shape.accuracy, shape.critChance,
                           shape.critDamage, &shape.BurningData, false, {});
}

// Ends a Live run as won when the last AI player falls in the last wave. The dying player must
// already read as dead when its handlers run, or CheckAllAIPlayerDead still counts it as alive.
void MainService::LiveModeWinTest(Unit* dead) {
    if (!ArenaHooks::IsAIPlayer(dead) || !CheckAllAIPlayerDead() || !IsLastWave()) return;
    m_IsRunLost = false;
    m_IsRunWon = true;
    CleanUpRoom(false, false, true);
}

// The level is queued rather than offered at once: RestPhase::Open reads the queue to decide
// whether the level keeper comes. The player also gains one maximum health and the matching
// healing event.
void MainService::OnLevelledUp() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play2D(LevelupClip, 0, 0, true);
    RunData* local = RunData::Instance();
    if (!local) return;
    UpgradesToProcess.push_back(local->CurrentLevel);
    local->AddState(EffectKey::stat_max_hp, 1);
    EventHelper::DispatchOnHealingEffect(1);
}

// The local player takes the full reload, which includes structures and cached shots; any other
// run refreshes only its own controller and weapons.
void MainService::OnStatUpdated(RunData* runData, std::string_view _stat_name, int _value) {
    (void)_stat_name;
    (void)_value;
    if (!runData) return;
    if (runData == RunData::Instance()) {
        ReloadStats();
        return;
    }
    // Another participant (an AI player) takes its new stats the same way.
    PlayerController* controller = runData->GetPlayer();
    // A run without a controller has nothing to refresh.
    if (!controller) return;
    controller->UpdatePlayerStats();
    runData->mLinkedStats.Reset();
    for (WeaponBase* weapon : controller->CurrentWeapons)
        if (weapon) weapon->InitWeaponStats(controller, false);
}

// Recomputes all that is derived from the local run's stats. The order matters: player stats
// first, then the linked stats are dropped, then the weapons and structures compute theirs from
// fresh values.
void MainService::ReloadStats() {
    RunData* local = RunData::Instance();
    if (Player) {
        Player->UpdatePlayerStats();
        if (local) local->mLinkedStats.Reset();
        for (std::size_t i = Player->CurrentWeapons.size(); i-- > 0;)
            if (WeaponBase* weapon = Player->CurrentWeapons[i]) weapon->InitWeaponStats(Player, false);
    } else if (local) {
        local->mLinkedStats.Reset();
    }
    if (EntitySpawnerManager* spawner = SpawnerManager.Get()) {
        const auto& structures = spawner->StructuresList;
        // Dead structures are skipped, as they no longer act and need no new values.
        for (std::size_t i = structures.size(); i-- > 0;)
            if (auto* structure = dynamic_cast<Structure*>(structures[i]); structure && !structure->IsDead)
                structure->ReloadData();
    }
    // The shots fired on enemy deaths were computed from the old stats, so they are built again at
    // the next death.
    m_ProjOnDeathStatCache.clear();
}

// Gold changes with every coin, so a reload happens only when the number of whole
// GOLD_STEP_FOR_STATS steps differs from the last one used. Moving within one step costs nothing,
// and losing gold across a step reloads too.
void MainService::OnGoldChange(int gold) {
    if (!m_UpdateStatsOnGoldChanged) return;
    const int step = static_cast<int>(static_cast<float>(gold) / static_cast<float>(GOLD_STEP_FOR_STATS));
    if (step == m_LastGoldAmountUsedToReloadStats) return;
    ReloadStats();
    m_LastGoldAmountUsedToReloadStats = step;
}

// Turns scaling effects into a cooldown factor. Effect values are percentages, so a value of 50
// becomes a scaling of 0.5 before the stats are read.
float MainService::ApplyCooldownReduction(float base_cooldown,
                                          const std::vector<Effect*>& base_scaling_stats) {
    // The list is a reused member, emptied on each call so that frequent cooldown queries do not
    // allocate anew.
    m_Scaling.clear();
    for (const Effect* e : base_scaling_stats)
        if (e) m_Scaling.emplace_back(e->Key, static_cast<float>(e->value) * 0.01f);
    const float s = WeaponService::GetScalingStatsValue(RunData::Instance(), m_Scaling) * 0.01f;
    // Positive scaling has diminishing returns and never reaches zero: s = 1 halves a cooldown of
    // 60 to 30. Negative scaling lengthens it in a straight line: s = -0.5 gives a factor of 1.5
    // and a cooldown of 90.
    const float factor = s > 0 ? 1 / (1 + s) : 1 + std::abs(s);
    // The floor is applied before the cut to a whole number.
    return static_cast<float>(static_cast<int>(std::max(MIN_COOLDOWN, factor * base_cooldown)));
}

// AI players do not pass through OnEntitySpawn's enemy case here, so their deaths are connected
// directly. They share OnEnemyDied with enemies, which gives loot and runs the Live win test.
// Their controllers must exist by now, since entries without one are skipped.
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

// Rebuilds a run loaded from a save, which starts in a rest phase instead of a wave. It makes what
// OnWaveEnter and CleanUpRoom would have left behind, restores the player's stats and the box
// items, then opens the rest phase through the usual path.
void MainService::OnGameResumed() {
    if (GameManager* flow = GameManager::Instance()) {
        m_BoxItemsScene = flow->CreateCacheScene("BoxItemsScene");
        // No wave was entered: the pools take their cache scenes here and stand as at the end
        // of a wave, so what they make in this rest phase goes with the scenes at the passage.
        if (::ProjectilesPool* projectiles = flow->ProjectilesPool.Get()) projectiles->CreateCache();
        if (::EffectPoolManager* effects = flow->EffectPoolManager.Get()) {
            effects->SetCleanUpState(false);
            effects->SetCleanUpState(true);
        }
    }
    if (Player) Player->ResumedGameSetStats();
    SaveManager* saves = SaveManager::Instance();
    const GameData* data = GameData::Instance();
    if (saves && saves->GameSaveData && data) {
        const std::vector<int>& stored = saves->GameSaveData->BoxItems;
        // Saved box items are indices into AllProp; one out of range or pointing at an empty entry
        // is dropped. The walk from the end reverses the order: stored 3, 7 becomes 7, 3.
        for (std::size_t i = stored.size(); i-- > 0;) {
            const int id = stored[i];
            if (id >= 0 && static_cast<std::size_t>(id) < data->AllProp.size() &&
                data->AllProp[static_cast<std::size_t>(id)])
                BoxItems.push_back(data->AllProp[static_cast<std::size_t>(id)].get());
        }
    }
    // Comes last, because the box items are laid out from the list filled above.
    OnEndWaveTimerTimeout();
}

bool MainService::IsLastWave() const {
    // GameWave counts from 0, so this is the third wave.
    if (IsLive() && RunData::GameWave == 2) return true;
    const DifficultyCard* difficulty = RunData::Difficulty;
    // LevelTime holds one entry per wave: with 20 entries the last wave is number 19. Without a
    // difficulty no wave counts as the last.
    return difficulty && RunData::GameWave + 1 == static_cast<int>(difficulty->LevelTime.size());
}

// Closes a wave that ran its full time: end-of-wave stats are added, stats are converted,
// harvesting is paid, then the room is cleared. Harvesting comes after the stat changes so that it
// pays at the new values, and before the clearing so that living enemies can still be counted.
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
    // Removes temporary stats that the steps above may have added, so the rest phase starts
    // without them.
    ForEachRun([](RunData& run) { run.mTempStats.Reset(); });
}

// Pays gold and experience in equal amounts from the harvesting stat plus a pacifist bonus for
// each enemy left alive. With both at zero it shows no tip and starts no routine.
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
    // With pacifist 50 and 10 enemies the bonus is 5, halved and cut to 2 in a horde wave; a
    // harvesting stat of 8 then pays 10.
    if (m_IsHordeWave) q = static_cast<int>(static_cast<float>(q) * 0.5f);
    const int amount = static_cast<int>(h + static_cast<float>(q));
    local->AddGold(amount);
    local->AddXP(amount);
    if (const auto& tip = FlowHooks::Instance().ShowHarvestTip; tip && Player) {
        const zv::Vec3 at = Player->GetTransform().Position();
        tip(amount, at.x, at.y);
    }
    // Growth depends on the harvesting stat alone, so a payment from pacifist only starts no
    // routine.
    if (h != 0) StartRoutine(OnHarvestingTimerTimeout());
}

// Changes the harvesting stat for later payments, after a delay. The run is fetched again after
// the wait, as it may have ended meanwhile.
zv::Routine MainService::OnHarvestingTimerTimeout() {
    co_await zv::WaitForSeconds(HARVESTING_DELAY);
    RunData* local = RunData::Instance();
    if (!local) co_return;
    const float harvesting = local->GetStat(EffectKey::stat_harvesting);
    if (RunData::GameWave < RunData::NumberofWaves) {
        const float growth = static_cast<float>(local->Effects.GetInt(EffectKey::harvesting_growth));
        // Rounding up lets small values grow too: 21 harvesting at 5 percent growth is 1.05 and
        // adds 2.
        const int g = static_cast<int>(std::ceil(harvesting * growth * 0.01f));
        if (g > 0) local->AddState(EffectKey::stat_harvesting, g);
    } else {
        // From wave NumberofWaves on harvesting decays by a tenth, rounded up: 21 loses 3.
        local->RemoveState(EffectKey::stat_harvesting, static_cast<int>(std::ceil(harvesting * 0.1f)));
    }
}

// Ends the wave for every outcome. A lost run takes the first branch; otherwise the run is won if
// this was the last wave or the caller says so, and an ordinary wave decides nothing.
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
            // The record only rises. It stores the number of waves completed, so finishing wave 4
            // stores 5, and replaying wave 2 later leaves it alone.
            if (saves->GetDifficultyMaxLevel(level) < RunData::GameWave + 1)
                saves->SetDifficultyMaxLevel(level, RunData::GameWave + 1);
        }
    }
    PlayOneOf(EndWaveSounds, 0, false);
    m_ItemsSpawnedThisWave = 0;
    // Must be set before the players and the spawner are cleaned up, because deaths reported
    // during that work would otherwise drop loot and fire death effects.
    m_Cleaningup = true;
    m_Loot.Cleaningup = true;
    m_Loot.m_ItemsSpawnedThisWave = 0;
    if (Player) Player->CleanUp();
    for (const auto& info : PlayerManager::Instance()->players)
        if (info && !info->HasControl() && info->PlayerController) info->PlayerController->CleanUp();
    if (UIMatchInfor* director = UIMatchInfor::Instance()) director->CleaupRoom();
    if (EntitySpawnerManager* spawner = SpawnerManager.Get()) spawner->CleanUpRoom();
    SendPickupsAway();
}

// Clears the ground after the units are gone. Coins fly off in every mode; consumables go to the
// player, except in Live mode, where they stay.
void MainService::SendPickupsAway() {
    // Coins fly to the HUD's material counter and become bonus gold; without a HUD they fly
    // to where the player stands.
    zv::Vec3 hud = Player ? Player->GetTransform().Position() : zv::Vec3{};
    if (const auto& where = FlowHooks::Instance().AssetsWorldPos) {
        const zv::Vec2 p = where();
        hud = {p.x, p.y, 0};
    }
    for (const auto& ref : m_Loot.Golds())
        if (PickupLoot* coin = ref.Get()) coin->SendToPoint(hud);
    if (IsLive() || !Player) return;
    zv::Transform* to = &Player->GetTransform();
    const auto& lying = m_Loot.Consumables();
    // Walking from the end keeps the remaining indices valid if a pickup leaves the list when it
    // is attracted.
    for (std::size_t i = lying.size(); i-- > 0;)
        if (PickupLoot* p = lying[i].Get()) p->SetConsumablesAttractedBy(to);
}

// Opens the rest phase after an ordinary wave; a decided run or the last wave goes no further. The
// hub gets its data before any screen opens, and RestPhase::Open stands in when no hook takes
// over.
void MainService::OnEndWaveTimerTimeout() {
    if (m_IsRunLost || m_IsRunWon || IsLastWave()) return;
    const FlowHooks& hooks = FlowHooks::Instance();
    if (hooks.SetHubData) hooks.SetHubData();
    if (hooks.OpenRestPhase)
        hooks.OpenRestPhase();
    else
        RestPhase::Open();
    StartRoutine(GenerateBoxItems());
    if (Player) Player->CanMove = true;
}

// Lays out the box items one per frame, each flying from a common origin to a random spot around
// it. Leaves quietly when there are no items or no template.
zv::Routine MainService::GenerateBoxItems() {
    // A copy: taking an item while the others are still being laid out changes the list.
    const std::vector<PropCard*> cards = BoxItems;
    if (cards.empty()) co_return;
    const ItemService* items = ItemService::Instance();
    const std::string path =
        items && !items->PickupItem.empty() ? items->PickupItem : PickupItem::TEMPLATE_PATH;
    // A template registered earlier is reused; otherwise it is loaded from the same path.
    zv::PrefabId templ = zv::Prefabs::Find(path);
    if (!templ) templ = PickupItem::LoadTemplate(path);
    if (!templ) co_return;
    GameManager* flow = GameManager::Instance();
    zv::Scene* scene = flow ? flow->GetScene("BoxItemsScene") : m_BoxItemsScene;
    zv::Ref<MainService> self(this);
    for (PropCard* card : cards) {
        zv::GameObject* obj = zv::Prefabs::Instantiate(templ);
        PickupItem* item = obj ? obj->GetComponent<PickupItem>() : nullptr;
        if (!item) {
            if (obj) zv::GameObject::Destroy(obj);
            zv::Log::ErrorF("MainService: the box-item template \"{}\" makes no box item", path);
            co_return;
        }
        item->SetData(card);
        // The item receives the live list, not the copy, so that taking it removes the real entry.
        item->BoxItems = &BoxItems;
        item->ShowCardInfor = [](CardBase* c, int price, std::string_view from, PickupItem* it) {
            if (const auto& show = FlowHooks::Instance().ShowCardInfor) show(c, price, from, it);
        };
        item->HideCardInfor = [](CardBase* c) {
            if (const auto& hide = FlowHooks::Instance().HideCardInfor) hide(c);
        };
        // Items in the cache scene disappear with it at the passage to the next wave. The scene
        // can be unloaded while this routine is still waiting between items, so it is checked each
        // time.
        if (scene && zv::SceneManager::IsLoaded(scene)) zv::SceneManager::MoveGameObjectToScene(obj, scene);
        zv::Transform& t = obj->GetTransform();
        t.SetPosition({BOX_ITEMS_ORIGIN.x, BOX_ITEMS_ORIGIN.y, 0});
        const zv::Vec2 to = BOX_ITEMS_ORIGIN + zv::Random::Global().InsideUnitCircle() * BOX_ITEMS_SPREAD;
        // An item may be destroyed in mid-flight, so the tween reaches it through a reference. Its
        // trigger opens only on landing.
        zv::Ref<PickupItem> ref(item);
        zv::Tweens::Instance()
            .To<zv::Vec3>([ref] { return ref ? ref->GetTransform().Position() : zv::Vec3{}; },
                          [ref](zv::Vec3 v) {
                              if (ref) ref->GetTransform().SetPosition(v);
                          },
                          {to.x, to.y, 0}, BOX_ITEMS_FLIGHT)
            .SetEase(zv::Ease::OutCubic)
            .SetOwner(obj)
            .OnComplete([ref] {
                if (ref) ref->OpenTriggerCall();
            });
        co_await zv::EndOfFrame();
        // The service may be destroyed during the wait, and the next round would use its members.
        if (!self) co_return;
    }
}

// ---- death and revive ----

void MainService::ShowPlayerRebirthPage(const std::function<void()>& die) {
    ::ADBuyUI* dialog = ADBuyUI.Get();
    // A death already held stays held: its offer is the one showing.
    if ((dialog && dialog->Owner().ActiveSelf()) || m_RebirthOpen || RunData::RebirthNumber <= 0) return;
    if (!dialog) {
        // Without its dialog nothing could ever answer the offer: the death completes.
        zv::Log::Error("MainService: no revive dialog; the death completes");
        if (die) die();
        return;
    }
    // The game stands still while the offer is open; every way of closing it has to set the scale
    // back to 1.
    CameraController::SetGameTimeScale(0);
    m_RebirthOpen = true;
    // The callbacks below capture this number by value. A late answer to offer 4 therefore fails
    // to match once offer 6 is showing.
    const std::uint64_t offer = ++m_RebirthOffer;
    // Kept until the offer is answered: declining calls it, while a revive discards it.
    m_RebirthDie = die;
    zv::Ref<MainService> self(this);
    // One callback for every press of this offer; it knows which offer it pays for.
    m_RebirthSuccess = [self, offer] {
        if (MainService* s = self.Get()) s->OnRebirthAdvertWatched(offer);
    };
    if (WXShare* share = wxShare.Get())
        share->Init(RunData::ShareReviveCount, [self, offer] {
            if (MainService* s = self.Get()) s->OnShareRevive(offer);
        });
    m_RebirthNeed = ClientStaticConfig::Instance()->RebirthNeedADCount;
    dialog->InitADData(
        m_RebirthNeed, RunData::RebirthADCount, RunData::RebirthNumber,
        ClientStaticConfig::Instance()->RebirthCount,
        [self] {
            if (MainService* s = self.Get()) s->OnRebirthYes();
        },
        [self] {
            if (MainService* s = self.Get()) s->OnRebirthNo();
        });
}

void MainService::OnRebirthYes() {
    Reporter::Event("RewardAD_Buy_Rebirth", "");
    AdMgrHelper::ShowAD(3, m_RebirthSuccess);
}

void MainService::OnRebirthAdvertWatched(std::uint64_t offer) {
    // An advert that ends after its offer was declined or answered pays nothing: the run
    // that ended stays ended and no revive is spent.
    if (!m_RebirthOpen || offer != m_RebirthOffer) return;
    // If two adverts are needed, the first raises the count to 1 and only updates the dialog; the
    // second reaches 2, spends one revive and sets the count back to 0.
    RunData::RebirthADCount += 1;
    const int total = ClientStaticConfig::Instance()->RebirthCount;
    if (RunData::RebirthADCount < m_RebirthNeed) {
        if (::ADBuyUI* dialog = ADBuyUI.Get())
            dialog->UpdateADText(m_RebirthNeed, RunData::RebirthADCount, RunData::RebirthNumber, total);
        return;
    }
    // The offer is closed before the revive begins, so a second callback for it stops at the check
    // above.
    m_RebirthOpen = false;
    m_RebirthDie = nullptr;
    CameraController::SetGameTimeScale(1);
    RunData::RebirthNumber -= 1;
    RunData::RebirthADCount = 0;
    StartRoutine(RebirthPlayer());
}

zv::Routine MainService::RebirthPlayer() {
    if (Player) Player->Rebirth();
    // The dialog stays up until the end of the frame in which the player comes back.
    co_await zv::EndOfFrame();
    CloseRebirthOffer();
}

void MainService::OnRebirthNo() {
    // The dialog has closed itself.
    if (!m_RebirthOpen) return;
    m_RebirthOpen = false;
    // Changing the number makes adverts still running for this offer worthless, even if another
    // offer opens before they end.
    ++m_RebirthOffer;
    CameraController::SetGameTimeScale(1);
    // The callback is taken out of the member first, since completing the death can lead into code
    // that writes that member again.
    const std::function<void()> die = std::move(m_RebirthDie);
    m_RebirthDie = nullptr;
    if (die) die();
}

// Revives at once without adverts, under the same offer check, and also requires that the player
// is still dead. It spends a revive, and ShareReviveCount is passed to the next offer's share
// setup.
void MainService::OnShareRevive(std::uint64_t offer) {
    if (!m_RebirthOpen || offer != m_RebirthOffer || !Player || !Player->IsDead) return;
    m_RebirthOpen = false;
    m_RebirthDie = nullptr;
    CameraController::SetGameTimeScale(1);
    RunData::RebirthNumber -= 1;
    Player->Rebirth();
    CloseRebirthOffer();
    RunData::ShareReviveCount += 1;
}

void MainService::CloseRebirthOffer() {
    if (::ADBuyUI* dialog = ADBuyUI.Get()) dialog->Owner().SetActive(false);
}

void MainService::OnPlayerDied(Unit* entity, Unit* Killer) {
    (void)entity;
    (void)Killer;
    // A run already decided keeps its outcome (a late hit after the last wave's win).
    if (m_IsRunLost || m_IsRunWon) return;
    // A death before wave NumberofWaves loses the run; from that wave on the run's goal is already
    // met, so the death ends it as won.
    const bool lost = RunData::GameWave < RunData::NumberofWaves;
    m_IsRunLost = lost;
    m_IsRunWon = !lost;
    CleanUpRoom(false, lost, !lost);
}

// Plays one random clip from the list. An empty list or a missing audio manager leaves it silent.
void MainService::PlayOneOf(const std::vector<Clip>& clips, float volume_mod, bool always_play) {
    if (clips.empty()) return;
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    const int i = zv::Random::Global().Range(0, static_cast<int>(clips.size()));
    // The index is used as drawn, so Range must leave out its upper bound.
    audio->Play2D(clips[static_cast<std::size_t>(i)], volume_mod, 0, always_play);
}
