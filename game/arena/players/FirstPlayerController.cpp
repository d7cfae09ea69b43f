#include "game/arena/players/FirstPlayerController.h"

#include <algorithm>
#include <numbers>

#include <fmt/format.h>

#include "engine/anim/Armature.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/TriggerRelay.h"
#include "game/arena/UnitTemplate.h"
#include "game/arena/players/PickupLootBase.h"
#include "game/arena/players/PlayerHooks.h"
#include "game/arena/players/PlayerInput.h"
#include "game/arena/players/PlayerLifeBar.h"
#include "game/arena/players/PlayerReferences.h"
#include "game/arena/players/WeaponBase.h"
#include "game/frame/EventHelper.h"
#include "game/rules/cards/AppearanceData.h"
#include "game/rules/effects/ChanceStatDamageEffect.h"
#include "game/rules/effects/ItemExplodingEffect.h"
#include "game/rules/effects/ProjectileEffect.h"
#include "game/rules/effects/StatEffect.h"
#include "game/rules/roster/UserInfo.h"
#include "game/rules/run/RunData.h"
#include "game/rules/weapons/RangedWeaponStats.h"
#include "game/rules/weapons/WeaponService.h"
#include "game/rules/weapons/WeaponStats.h"

namespace {

using Json = nlohmann::ordered_json;

zv::GameObject* Child(zv::GameObject& root, const char* name, const Json& at, std::string_view where) {
    zv::GameObject* obj = zv::GameObject::Create(name);
    obj->GetTransform().SetParent(&root.GetTransform(), false);
    obj->GetTransform().SetLocalPosition({UnitTemplate::Read<float>(at, "x", 0.0f, where),
                                          UnitTemplate::Read<float>(at, "y", 0.0f, where), 0});
    return obj;
}

const Json& Entry(const Json& f, const char* key) {
    static const Json NONE = Json::object();
    auto it = f.find(key);
    return it != f.end() && it->is_object() ? *it : NONE;
}

// A trigger circle with its relay, on the entry's layer (the root's when it names none).
TriggerRelay* Area(zv::GameObject& root, const char* name, const Json& spec, float radius,
                   std::string_view where) {
    zv::GameObject* obj = Child(root, name, spec, where);
    int layer = root.Layer();
    const std::string layerName = UnitTemplate::Read<std::string>(spec, "layer", "", where);
    if (!layerName.empty()) {
        const int id = zv::Physics2D::NameToLayer(layerName);
        if (id < 0)
            zv::Log::WarningF("{}: unknown layer \"{}\"", where, layerName);
        else
            layer = id;
    }
    obj->SetLayer(layer);
    obj->AddComponent<zv::CircleCollider2D>(UnitTemplate::Read<float>(spec, "radius", radius, where))
        ->SetIsTrigger(true);
    return obj->AddComponent<TriggerRelay>();
}

std::vector<std::shared_ptr<zv::AudioClip>> Clips(const Json& f, const char* key, std::string_view where) {
    std::vector<std::shared_ptr<zv::AudioClip>> clips;
    auto it = f.find(key);
    if (it == f.end()) return clips;
    if (!it->is_array()) {
        zv::Log::WarningF("{}: \"{}\" is not a list of sounds", where, key);
        return clips;
    }
    for (const Json& path : *it) {
        if (!path.is_string()) continue;
        if (auto clip = zv::AudioClip::Load(path.get<std::string>()))
            clips.push_back(std::move(clip));
        else
            zv::Log::WarningF("{}: sound {} did not load", where, path.get<std::string>());
    }
    return clips;
}

} // namespace

void FirstPlayerController::RegisterTemplateClass() {
    // "fields": {"MeleeWeapon": path, "RangedWeapon": path,
    //            "Body": {"x", "y"}, "Appeareance": {"x", "y", "sortingLayer"},
    //            "WeaponContainer": {"x", "y"}, "CameraFollow": {"x", "y"},
    //            "ItemAttractArea": {"radius", "layer"}, "ItemPickupArea": {"radius", "layer"},
    //            "HpRegenSounds": [paths], "StepSounds": [paths], "AlienSounds": [paths]}
    InstallHooks();
    UnitTemplate::RegisterClass("FirstPlayerController", [](zv::GameObject& root, const Json& f) -> Unit* {
        const std::string where = "FirstPlayerController";
        zv::GameObject* body = Child(root, "Body", Entry(f, "Body"), where);
        const Json& look = Entry(f, "Appeareance");
        zv::GameObject* layer = zv::GameObject::Create("Appeareance");
        layer->GetTransform().SetParent(&body->GetTransform(), false);
        layer->GetTransform().SetLocalPosition({UnitTemplate::Read<float>(look, "x", 0.0f, where),
                                                UnitTemplate::Read<float>(look, "y", 0.0f, where), 0});
        auto* shape = layer->AddComponent<zv::SpriteRenderer>();
        shape->SetSortingLayerName(UnitTemplate::Read<std::string>(look, "sortingLayer", "Player", where));
        // The template layer itself shows nothing: copies of it carry the sprites.
        layer->SetActive(false);
        zv::GameObject* weapons = Child(root, "WeaponContainer", Entry(f, "WeaponContainer"), where);
        zv::GameObject* follow = Child(root, "CameraFollow", Entry(f, "CameraFollow"), where);
        TriggerRelay* attract = Area(root, "ItemAttractArea", Entry(f, "ItemAttractArea"), 150, where);
        TriggerRelay* pickup = Area(root, "ItemPickupArea", Entry(f, "ItemPickupArea"), 30, where);

        // The movement behaviour first: the unit finds it when it wakes.
        root.AddComponent<PlayerInput>();
        auto* player = root.AddComponent<FirstPlayerController>();
        player->MeleeWeapon = UnitTemplate::Read<std::string>(f, "MeleeWeapon", "", where);
        player->RangedWeapon = UnitTemplate::Read<std::string>(f, "RangedWeapon", "", where);
        player->WeaponContainer = &weapons->GetTransform();
        player->AppeareanceTemplate = shape;
        player->ItemAttractArea = attract;
        player->ItemPickupArea = pickup;
        player->HpRegenSounds = Clips(f, "HpRegenSounds", where);
        player->StepSounds = Clips(f, "StepSounds", where);
        player->AlienSounds = Clips(f, "AlienSounds", where);
        auto* refs = root.AddComponent<PlayerReferences>();
        refs->FirstPlayer = player;
        refs->CameraFollow = &follow->GetTransform();
        return player;
    });
}

void FirstPlayerController::Awake() {
    PlayerController::Awake();
    m_HealthText.reserve(32);
    m_HealthSub = OnHealthUpdate.Add([this](float c, float m) { UpdateHealthUI(c, m); });
    m_HealSub = EventHelper::onHealingEffect.Add([this](int value, bool) { OnHealingEffect(value, false); });
    m_LifeStealSub = EventHelper::onLifeSteal.Add([this](int value) { OnLifeStealEffect(value); });
}

void FirstPlayerController::OnDestroy() {
    EventHelper::onHealingEffect.Remove(m_HealSub);
    EventHelper::onLifeSteal.Remove(m_LifeStealSub);
    OnHealthUpdate.Remove(m_HealthSub);
    PlayerController::OnDestroy();
}

// ---- per wave ----

void FirstPlayerController::Init() {
    PlayerController::Init();
    m_CleaningUp = false;
    CanMove = true;
    m_LifeStealTimerIsStop = true;
    m_ConsumablesInRange.clear();
    EnableHurtBox();
    SetPickRange();
    RunData* run = Run();
    if (!run) return;
    HitProtection = run->Effects.GetInt(EffectKey::hit_protection);

    const auto* exploding = run->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_hit);
    if (exploding && !exploding->empty()) InitExplodingStats();

    const auto* eyes = run->Effects.GetList<ProjectileEffect>(EffectKey::alien_eyes);
    if (eyes && !eyes->empty()) {
        if (!m_AlienEyesTimer) m_AlienEyesTimer = std::make_unique<zv::WaitForSeconds>(3.0f);
        StopRoutine(m_AlienEyesRoutine);
        m_AlienEyesRoutine = StartRoutine(AlienEyes());
    }

    // The item step: weapons (one per frame), appearance, stats, full health.
    StartRoutine(GenerateAllWeapons());
    ClearAppeareance();
    for (std::size_t i = run->AppearanceData.size(); i-- > 0;)
        if (::AppearanceData* look = run->AppearanceData[i]) UpdatePlayerSkin(*look);
    UpdatePlayerStats();
    CurrentStats = MaxStats;

    const float maxHp = static_cast<float>(MaxStats.health);
    const float startWave = static_cast<float>(run->Effects.GetInt(EffectKey::hp_start_wave));
    CurrentStats.health = static_cast<int>(std::max(1.0f, startWave / 100.0f * maxHp));
    const int nextWave = run->Effects.GetInt(EffectKey::hp_start_next_wave);
    if (nextWave != 100) {
        CurrentStats.health = static_cast<int>(std::max(1.0f, static_cast<float>(nextWave) / 100.0f * maxHp));
        run->Effects.SetInt(EffectKey::hp_start_next_wave, 100);
    }

    if (auto* next = run->Effects.GetList<Effect>(EffectKey::stats_next_wave)) {
        for (const Effect* e : *next)
            if (e) run->mTempStats.AddStat(e->KeyId(), e->value);
        next->clear();
    }

    CheckHpRegen();
    UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
}

zv::Routine FirstPlayerController::AlienEyes() {
    while (!m_CleaningUp) {
        co_await *m_AlienEyesTimer;
        if (m_CleaningUp) break;
        const RunData* run = Run();
        const auto* eyes = run ? run->Effects.GetList<ProjectileEffect>(EffectKey::alien_eyes) : nullptr;
        if (!eyes || eyes->empty()) break;
        FireAlienEyes();
    }
}

void FirstPlayerController::FireAlienEyes() {
    const RunData* run = Run();
    const auto* eyes = run->Effects.GetList<ProjectileEffect>(EffectKey::alien_eyes);
    const ProjectileEffect* first = eyes->front();
    if (!first) return;
    m_AlienEyesStats =
        WeaponService::InitRangedStats(run, first->WeaponStats.get(), -1, -1, nullptr, nullptr, false);
    if (!m_AlienEyesStats) return;
    PlayRandom2D(AlienSounds, 0, 0.1f);

    // Every entry stands as many times as its value; the shots go evenly around the circle.
    int n = 0;
    for (const ProjectileEffect* e : *eyes)
        if (e) n += std::max(0, e->value);
    if (n <= 0) return;
    EntitySpawnerManager* spawner = EntitySpawnerRef;
    if (!spawner && ArenaHooks::Instance().GetSpawner) spawner = ArenaHooks::Instance().GetSpawner();
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
    int i = 0;
    for (const ProjectileEffect* e : *eyes) {
        if (!e) continue;
        for (int k = 0; k < e->value; ++k, ++i)
            WeaponService::ManageSpecialSpawnProjectile(this, this, *m_AlienEyesStats, e->AutoTargetEnemy,
                                                        spawner, step * static_cast<float>(i));
    }
}

// ---- per frame ----

void FirstPlayerController::OnUpdate() {
    if (IsDead) return;
    PlayerController::OnUpdate();
    const float dt = zv::Time::DeltaTime();
    if (m_LifeStealTimer > 0) {
        m_LifeStealTimer -= dt;
        if (m_LifeStealTimer <= 0) m_LifeStealTimerIsStop = true;
    }
    BurningTimer(dt);
    if (LifeBar) LifeBar->FlashTime(dt);
    const bool moving = CanMove && ArenaHooks::Instance().GetMatchState() != MatchState::Wait;
    CurrentMovement = moving ? GetMovement() : zv::Vec2{};
    UpdateAnimation(CurrentMovement);
    // Last to first: a weapon may leave the list during its own update.
    for (std::size_t i = CurrentWeapons.size(); i-- > 0;)
        if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnUpdate();
}

void FirstPlayerController::OnFixUpdate() {
    // Weapons find targets and attack only while a wave is fought.
    if (ArenaHooks::Instance().GetMatchState() != MatchState::Playing) return;
    Unit::OnFixUpdate();
    for (std::size_t i = CurrentWeapons.size(); i-- > 0;)
        if (i < CurrentWeapons.size() && CurrentWeapons[i]) CurrentWeapons[i]->OnFixUpdate();
}

void FirstPlayerController::UpdateAnimation(zv::Vec2 movement) {
    const bool playing = ArenaHooks::Instance().GetMatchState() == MatchState::Playing;
    if (playing) {
        CheckMovingStats(movement);
        CheckNotMovingStats(movement);
    }
    zv::ParticleSystemComponent* smoke = RunSmoke.Get();
    if (movement.x != 0.0f || movement.y != 0.0f) {
        if (CurrentMoveState == MoveState::Idle || CurrentMoveState == MoveState::CutsceneWin) {
            if (smoke) smoke->System().Play();
            if (SkeletonAniamtion) SkeletonAniamtion->Play("Walk2", -1);
        }
        CurrentMoveState = MoveState::Move;
        if (movement.x != 0.0f) SwitchForward(movement.x > 0.0f);
        if (playing) OnMovingTimerTimeout();
    } else {
        if (CurrentMoveState == MoveState::Move) {
            if (smoke) smoke->System().Stop();
            if (SkeletonAniamtion) SkeletonAniamtion->Play("Idle", -1);
        }
        CurrentMoveState = MoveState::Idle;
        if (playing) OnNotMovingTimerTimeout();
    }
    if (zv::Rigidbody2D* body = Rigidbody.Get())
        body->SetVelocity(movement * std::max(0.0f, static_cast<float>(CurrentStats.speed)));
}

// ---- damage ----

Unit::DamageResult FirstPlayerController::TakeDamage(int value, HitBox* hitbox, bool dodgeable,
                                                     bool armor_applied,
                                                     std::shared_ptr<zv::AudioClip> custom_sound,
                                                     float base_effect_scale, bool bypass_invincibility) {
    if (m_CleaningUp) return {0, 0, 0};
    if (hitbox && hitbox->is_healing) {
        OnHealingEffect(value, false);
        return {0, 0, 0};
    }
    if (m_IsInvincible && !bypass_invincibility) return {0, 0, 0};
    const DamageResult r = Unit::TakeDamage(value, hitbox, dodgeable, armor_applied, std::move(custom_sound),
                                            base_effect_scale, bypass_invincibility);
    RunData* run = Run();
    zv::Random& random = zv::Random::Global();

    if (r[2] == 1 && run) {
        const auto* counter = run->Effects.GetList<ChanceStatDamageEffect>(EffectKey::dmg_on_dodge);
        Unit* attacker = hitbox ? hitbox->From.Get() : nullptr;
        if (counter && !counter->empty() && attacker && !attacker->IsDead) {
            int sum = 0;
            for (const ChanceStatDamageEffect* e : *counter)
                if (e && random.Value() < static_cast<float>(e->Chance) / 100.0f)
                    sum += run->GetDmg(
                        std::max(1.0f, static_cast<float>(e->value) / 100.0f * run->GetAllStat(e->KeyId())));
            // Dealt also when no entry won: the attacker's armor floor makes it a point.
            attacker->TakeDamage(sum, nullptr, true, true, nullptr, 1, false);
        }
        const auto* heal = run->Effects.GetList<ChanceStatDamageEffect>(EffectKey::heal_on_dodge);
        if (heal && !heal->empty()) {
            int sum = 0;
            for (const ChanceStatDamageEffect* e : *heal)
                if (e && random.Value() < static_cast<float>(e->Chance) / 100.0f) sum += e->value;
            OnHealingEffect(sum, false);
        }
    }

    if (r[1] > 0)
        for (std::size_t i = m_ConsumablesInRange.size(); i-- > 0;)
            if (PickupLootBase* loot = m_ConsumablesInRange[i].Get())
                loot->SetConsumablesAttractedBy(CachedTransform);

    if (dodgeable) {
        DisableHurtBox();
        StartInvincibilityTimer(GetIframes(r[1]));
    }
    if (r[1] == 0 || !run) return r;

    const auto* exploding = run->Effects.GetList<ItemExplodingEffect>(EffectKey::explode_on_hit);
    if (exploding && !exploding->empty() && exploding->front() && m_ExplodeOnHitStats) {
        const WeaponStats& s = *m_ExplodeOnHitStats;
        WeaponService::Explode(this, *exploding->front(), Position(), s.damage, s.accuracy, s.critChance,
                               s.critDamage, &s.BurningData, false, {});
    }
    if (const auto* onHit = run->Effects.GetList<StatEffect>(EffectKey::temp_stats_on_hit))
        for (const StatEffect* e : *onHit)
            if (e) run->mTempStats.AddStat(e->KeyId(), e->value);
    CheckHpRegen();
    return r;
}

float FirstPlayerController::GetIframes(int damage_taken) const {
    const RunData* run = Run();
    const float f = std::max(1.0f, run ? run->GetEndLessFactor(-1) : 0.0f);
    const float m = static_cast<float>(std::max(1, MaxStats.health));
    const float lo = MIN_IFRAMES / f;
    const float hi = MAX_IFRAMES / f;
    return std::clamp(static_cast<float>(damage_taken) / m * hi * 6.7f, lo, hi);
}

void FirstPlayerController::OnLifeStealEffect(int value) {
    if (!m_LifeStealTimerIsStop) return;
    m_LifeStealTimerIsStop = false;
    m_LifeStealTimer = 0.1f;
    OnHealingEffect(value, false);
}

// ---- death and revive ----

void FirstPlayerController::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    Unit::Die(Killer, knockback_vector, isClearUp);
    if (RunData::RebirthNumber > 0) {
        // Held for the revive offer: the run flow revives the character or completes the death.
        m_DeathPending = true;
        zv::Ref<FirstPlayerController> self(this);
        zv::Ref<Unit> killer(Killer);
        EventHelper::DispatchPlayerWillDie([self, killer] {
            FirstPlayerController* p = self.Get();
            if (p && p->m_DeathPending) p->CompleteDeath(killer.Get());
        });
        return;
    }
    CompleteDeath(Killer);
}

void FirstPlayerController::CompleteDeath(Unit* killer) {
    m_DeathPending = false;
    if (SkeletonAniamtion) {
        SkeletonAniamtion->SetTimeScale(1);
        SkeletonAniamtion->Play("Failed", -1);
    }
    RunUnitDeadList(killer);
}

void FirstPlayerController::Rebirth() {
    if (LifeBar) LifeBar->Show();
    IsDead = false;
    m_DeathPending = false;
    if (zv::Collider2D* body = m_Collision2D.Get()) body->SetEnabled(true);
    zv::Timers::Instance().Cancel(m_HealthRegenTimer);
    m_LifeStealTimerIsStop = true;
    CanMove = true;
    CurrentStats = MaxStats;
    CurrentMovement = {};
    if (CachedTransform) CachedTransform->SetPosition({0, 0, 0});
    if (zv::Rigidbody2D* rb = Rigidbody.Get()) rb->SetVelocity({});
    if (SkeletonAniamtion) SkeletonAniamtion->Play("Idle", -1);
    SetFlashValue(0);
    m_KnockbackVector = {};
    UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
    StartInvincibilityTimer(2.0f);
}

void FirstPlayerController::CleanUp() {
    PlayerController::CleanUp();
    if (const auto& release = PlayerHooks::Instance().ReleaseJoystick) release();
    StartRoutine(DestroyAllWeapons());
}

// ---- health display and pickups ----

void FirstPlayerController::UpdateHealthUI(float currentValue, float maxValue) {
    PlayerController::UpdateHealthUI(currentValue, maxValue);
    if (m_Bank.DamageVignette) m_Bank.DamageVignette(currentValue, maxValue);
    if (m_Bank.HealthSlider)
        m_Bank.HealthSlider(maxValue > 0 ? std::max(0.0f, currentValue / maxValue) : 0.0f);
    if (m_Bank.HealthValue) {
        m_HealthText.clear();
        fmt::format_to(std::back_inserter(m_HealthText), "{0} / {1}",
                       static_cast<int>(std::max(0.0f, currentValue)), static_cast<int>(maxValue));
        m_Bank.HealthValue(m_HealthText);
    }
}

void FirstPlayerController::OnItemAttractAreaEntered(zv::Collider2D* collision) {
    PickupLootBase* loot = collision ? collision->Owner().GetComponent<PickupLootBase>() : nullptr;
    if (!loot) return;
    if (loot->IsConsumable() && CurrentStats.health >= MaxStats.health) {
        // Food and boxes wait until the character has health to take them for.
        for (const auto& r : m_ConsumablesInRange)
            if (r.Get() == loot) return;
        m_ConsumablesInRange.emplace_back(loot);
        return;
    }
    loot->SetConsumablesAttractedBy(CachedTransform);
}

void FirstPlayerController::PlayStepSound() {
    PlayRandom2D(StepSounds, -0.6f, 0.1f);
}
