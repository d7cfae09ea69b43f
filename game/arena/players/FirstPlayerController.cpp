/*
 * Sets the local character up from its run at each Init, then ticks its timers, movement and
 * weapons and turns hits, death and health changes into effects and HUD updates. Init starts the
 * weapon routine, dresses the body and derives MaxStats before it settles the starting health,
 * which is a share of that maximum. Hits go through Unit::TakeDamage, and the array it returns
 * decides on dodge answers, loot, invulnerability and regeneration. Death has two stages: while
 * m_DeathPending is set, either Rebirth or CompleteDeath settles it. CleanUp closes the wave,
 * after which TakeDamage refuses hits until the next Init.
 */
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
#include "game/arena/players/PlayerTemplate.h"
#include "game/arena/weapons/WeaponBase.h"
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

void FirstPlayerController::RegisterTemplateClass() {
    // "fields": the player-character parts (PlayerTemplate) and nothing of its own.
    InstallHooks();
    UnitTemplate::RegisterClass(
        "FirstPlayerController", [](zv::GameObject& root, const nlohmann::ordered_json& f) -> Unit* {
            const std::string where = "FirstPlayerController";
            const PlayerTemplate::Parts parts = PlayerTemplate::BuildParts(root, f, where);
            // The movement behaviour first: the unit finds it when it wakes.
            root.AddComponent<PlayerInput>();
            auto* player = root.AddComponent<FirstPlayerController>();
            PlayerTemplate::Bind(*player, parts, f, where);
            // PlayerReferences sits on the same root and hands out the character together with the
            // camera target that BuildParts produced.
            auto* refs = root.AddComponent<PlayerReferences>();
            refs->FirstPlayer = player;
            refs->CameraFollow = parts.CameraFollow;
            return player;
        });
}

void FirstPlayerController::Awake() {
    PlayerController::Awake();
    // Room for the health label, so that UpdateHealthUI can rewrite the text on each change
    // without allocating for ordinary lengths.
    m_HealthText.reserve(32);
    m_HealthSub = OnHealthUpdate.Add([this](float c, float m) { UpdateHealthUI(c, m); });
    // The event's second argument is dropped: a heal arriving this way counts as not coming from
    // torture, so Heal refuses it while the torture effect is active.
    m_HealSub = EventHelper::onHealingEffect.Add([this](int value, bool) { OnHealingEffect(value, false); });
    m_LifeStealSub = EventHelper::onLifeSteal.Add([this](int value) { OnLifeStealEffect(value); });
}

// The handlers capture this, and the EventHelper events do not belong to the body, so the
// subscriptions must go before the body does.
void FirstPlayerController::OnDestroy() {
    EventHelper::onHealingEffect.Remove(m_HealSub);
    EventHelper::onLifeSteal.Remove(m_LifeStealSub);
    OnHealthUpdate.Remove(m_HealthSub);
    PlayerController::OnDestroy();
}

// ---- per wave ----

void FirstPlayerController::Init() {
    PlayerController::Init();
    // Must be cleared before StartAlienEyes and CheckHpRegen below: the first one's loop ends at
    // once and the second starts no timer while the flag is set.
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

    StartAlienEyes();

    // The item step: weapons (one per frame), appearance, stats, full health.
    StartRoutine(GenerateAllWeapons());
    // Layers are kept between waves, so a look that is no longer owned would stay visible without
    // this. The loop then runs from last to first: looks sharing a Position share one layer, and
    // the entry with the lowest index is the one left showing.
    ClearAppeareance();
    for (std::size_t i = run->AppearanceData.size(); i-- > 0;)
        if (::AppearanceData* look = run->AppearanceData[i]) UpdatePlayerSkin(*look);
    // UpdatePlayerStats leaves current health alone, so the whole set is copied afterwards to
    // start from full health before the start-of-wave shares are applied.
    UpdatePlayerStats();
    CurrentStats = MaxStats;

    // Starting health is a percentage of the maximum, never below 1: with a maximum of 40 and
    // hp_start_wave at 50 the wave begins at 20.
    const float maxHp = static_cast<float>(MaxStats.health);
    const float startWave = static_cast<float>(run->Effects.GetInt(EffectKey::hp_start_wave));
    CurrentStats.health = static_cast<int>(std::max(1.0f, startWave / 100.0f * maxHp));
    const int nextWave = run->Effects.GetInt(EffectKey::hp_start_next_wave);
    // 100 stands for no override. Another value replaces the share computed above, 25 of a maximum
    // of 40 giving 10, and is set back to 100 so that it counts for one wave.
    if (nextWave != 100) {
        CurrentStats.health = static_cast<int>(std::max(1.0f, static_cast<float>(nextWave) / 100.0f * maxHp));
        run->Effects.SetInt(EffectKey::hp_start_next_wave, 100);
    }

    // Bonuses saved up for this wave move into the temporary stats; emptying the list keeps them
    // from being granted again at the next Init.
    if (auto* next = run->Effects.GetList<Effect>(EffectKey::stats_next_wave)) {
        for (const Effect* e : *next)
            if (e) run->mTempStats.AddStat(e->KeyId(), e->value);
        next->clear();
    }

    // Has to follow the starting health, because the regeneration timer starts only below the
    // maximum.
    CheckHpRegen();
    UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
}

// ---- per frame ----

void FirstPlayerController::OnUpdate() {
    if (IsDead) return;
    PlayerController::OnUpdate();
    const float dt = zv::Time::DeltaTime();
    LifeStealTimer(dt);
    BurningTimer(dt);
    if (LifeBar) LifeBar->FlashTime(dt);
    // Input is ignored while the match waits and after CleanUp. A zero vector still goes through
    // UpdateAnimation, which brings the body to a stop and the skeleton to idle.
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
    AnimateMovement(movement, false);
    // Speed can turn negative under heavy penalties: a base of 300 with stat_speed at -150 gives
    // -150. The floor of zero makes the character stand instead of walking backwards.
    if (zv::Rigidbody2D* body = Rigidbody.Get())
        body->SetVelocity(movement * std::max(0.0f, static_cast<float>(CurrentStats.speed)));
}

// ---- damage ----

Unit::DamageResult FirstPlayerController::TakeDamage(int value, HitBox* hitbox, bool dodgeable,
                                                     bool armor_applied,
                                                     std::shared_ptr<zv::AudioClip> custom_sound,
                                                     float base_effect_scale, bool bypass_invincibility) {
    if (m_CleaningUp) return {0, 0, 0};
    // Tested before invulnerability, so a healing box works during the protected time too.
    if (hitbox && hitbox->is_healing) {
        OnHealingEffect(value, false);
        return {0, 0, 0};
    }
    // Damage from TakeUnavoidableDamage sets the bypass and passes this gate.
    if (m_IsInvincible && !bypass_invincibility) return {0, 0, 0};
    const DamageResult r = Unit::TakeDamage(value, hitbox, dodgeable, armor_applied, std::move(custom_sound),
                                            base_effect_scale, bypass_invincibility);
    // In the result, index 1 is the health removed and index 2 is 1 for a dodged hit.
    if (r[2] == 1) DodgeCounters(hitbox);

    // Losing health ends the wait of the food and boxes collected by OnItemAttractAreaEntered:
    // they fly to the character now.
    if (r[1] > 0)
        for (std::size_t i = m_ConsumablesInRange.size(); i-- > 0;)
            if (PickupLootBase* loot = m_ConsumablesInRange[i].Get())
                loot->SetConsumablesAttractedBy(CachedTransform);

    // A dodged hit also earns protection, the shortest one, since GetIframes then gets 0.
    // Undodgeable damage earns none, so a per-second drain does not shield the character. The hurt
    // box comes back when the timer ends.
    if (dodgeable) {
        DisableHurtBox();
        StartInvincibilityTimer(GetIframes(r[1]));
    }
    if (r[1] == 0) return r;
    ExplodeOnHit();
    if (RunData* run = Run())
        if (const auto* onHit = run->Effects.GetList<StatEffect>(EffectKey::temp_stats_on_hit))
            for (const StatEffect* e : *onHit)
                if (e) run->mTempStats.AddStat(e->KeyId(), e->value);
    // The regeneration timer stops itself at full health, so a fresh wound has to start it again.
    CheckHpRegen();
    return r;
}

// The time grows with the share of maximum health lost and is clamped between the two limits, both
// divided by the endless factor. Losing 5 of 50 gives 0.1 * 6.7, or 67 % of the upper limit; from
// about 15 % of the maximum on, the upper limit applies. Without a run the factor is 1.
float FirstPlayerController::GetIframes(int damage_taken) const {
    const RunData* run = Run();
    const float f = std::max(1.0f, run ? run->GetEndLessFactor(-1) : 0.0f);
    const float m = static_cast<float>(std::max(1, MaxStats.health));
    const float lo = MIN_IFRAMES / f;
    const float hi = MAX_IFRAMES / f;
    return std::clamp(static_cast<float>(damage_taken) / m * hi * 6.7f, lo, hi);
}

// ---- death and revive ----

void FirstPlayerController::Die(Unit* Killer, zv::Vec2 knockback_vector, bool isClearUp) {
    if (IsDead) return;
    Unit::Die(Killer, knockback_vector, isClearUp);
    if (RunData::RebirthNumber > 0) {
        // Held for the revive offer: the run flow revives the character or completes the death.
        m_DeathPending = true;
        // The answer may come much later, so references are captured that can be tested, not bare
        // pointers.
        zv::Ref<FirstPlayerController> self(this);
        zv::Ref<Unit> killer(Killer);
        EventHelper::DispatchPlayerWillDie([self, killer] {
            // Rebirth clears m_DeathPending, so an answer arriving after a revive, or a second
            // one, does nothing.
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
    // Health is about to be full, so a regeneration timer left from before the death has nothing
    // to do.
    zv::Timers::Instance().Cancel(m_HealthRegenTimer);
    m_LifeStealTimerIsStop = true;
    CanMove = true;
    CurrentStats = MaxStats;
    CurrentMovement = {};
    if (CachedTransform) CachedTransform->SetPosition({0, 0, 0});
    if (zv::Rigidbody2D* rb = Rigidbody.Get()) rb->SetVelocity({});
    if (SkeletonAniamtion) SkeletonAniamtion->Play("Idle", -1);
    SetFlashValue(0);
    // The push of the deadly blow must not carry over to the revived body.
    m_KnockbackVector = {};
    UpdateHealthUI(static_cast<float>(CurrentStats.health), static_cast<float>(MaxStats.health));
    // Replaces a protection timer still running, and its end switches the hurt box on again.
    StartInvincibilityTimer(2.0f);
}

void FirstPlayerController::CleanUp() {
    // The base goes first because it stops all routines; a weapon removal started before it would
    // be stopped too.
    PlayerController::CleanUp();
    if (const auto& release = PlayerHooks::Instance().ReleaseJoystick) release();
    StartRoutine(DestroyAllWeapons());
}

// ---- health display and pickups ----

void FirstPlayerController::UpdateHealthUI(float currentValue, float maxValue) {
    PlayerController::UpdateHealthUI(currentValue, maxValue);
    // Each HUD callback is tested on its own, since the bank is empty until SetPlayerBank and may
    // be filled in part.
    if (m_Bank.DamageVignette) m_Bank.DamageVignette(currentValue, maxValue);
    if (m_Bank.HealthSlider)
        m_Bank.HealthSlider(maxValue > 0 ? std::max(0.0f, currentValue / maxValue) : 0.0f);
    if (m_Bank.HealthValue) {
        // Clearing keeps the reserved memory. Health below zero is written as 0, so -3 of 40 reads
        // "0 / 40".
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
    // Other loot flies at once, and so does food or a box when health is missing.
    loot->SetConsumablesAttractedBy(CachedTransform);
}
