/*
 * Takes one pooled blast from set-up to its return. Awake finds the hit box, circle, smoke and
 * flash and leaves the box off; SetDamage and SetArea then prepare a blast, and GoOff starts its
 * sound, flash, hit box and timers. ShowParticle swaps the flash for smoke and ends the damage,
 * and TimerOut parks the object in the pool. The parts are looked up once and checked at each use,
 * so a template may lack some of them.
 */
#include "game/arena/projectiles/PlayerExplosion.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/HitBox.h"
#include "game/arena/Unit.h"
#include "game/arena/projectiles/ProjectilesPool.h"
#include "game/frame/AudioManager.h"
#include "game/frame/ExtensionsStatic.h"
#include "game/frame/ServerGameConfig.h"
#include "game/rules/cards/DifficultyCard.h"
#include "game/rules/run/RunData.h"

void PlayerExplosion::Awake() {
    CachedTransform = &GetTransform();
    HitBox* box = Owner().GetComponentInChildren<HitBox>(true);
    m_HitBox = box;
    // Remembered because SetDamage can move the box to the neutral layer, and a later blast from
    // the same object must find its way back.
    m_Layer = box ? box->Owner().Layer() : Owner().Layer();
    m_NeutralLayer = zv::Physics2D::NameToLayer("Neutral_Projectiles");
    if (box) {
        m_Circle = box->Owner().GetComponent<zv::CircleCollider2D>();
        // The template's radius is kept apart so that SetArea scales from it each time; scaling
        // the current radius would compound over pooled reuse.
        if (zv::CircleCollider2D* c = m_Circle.Get()) m_BaseRadius = c->Radius();
        // Off until the blast goes off.
        box->DisableCollider();
    }
    m_ExplosionSmoke = Owner().GetComponentInChildren<zv::ParticleSystemComponent>(true);
    m_Flash = Owner().GetComponentInChildren<zv::SpriteRenderer>(true);
    if (zv::ParticleSystemComponent* smoke = m_ExplosionSmoke.Get())
        if (const DifficultyCard* difficulty = RunData::Difficulty)
            smoke->System().SetStartColor(difficulty->DifficultyMapInfor.MapColor);
}

void PlayerExplosion::OnDestroy() {
    // The timers' callbacks hold this object, so none may outlive it.
    zv::Timers::Instance().CancelAll(this);
}

void PlayerExplosion::SetDamage(Unit* unit, int p_value, float p_accuracy, float p_crit_chance,
                                float p_crit_damage, const ::BurningData* p_burning_data, bool is_healing,
                                std::span<Unit* const> ignoredObjects) {
    HitBox* box = m_HitBox.Get();
    if (!box) return;
    From = unit;
    box->From = unit;
    box->IsFromStructure = false;
    // The burning data is copied into the optional, so the caller's need not live as long as the
    // blast; null means no burning.
    box->SetDamage(p_value, p_accuracy, p_crit_chance, p_crit_damage,
                   p_burning_data ? std::optional<::BurningData>(*p_burning_data) : std::nullopt, is_healing);
    box->SetIgnoredObjects(ignoredObjects);
    const ServerGameConfig* config = ServerGameConfig::Instance();
    const bool friendlyFire = config && config->mOpenFriendHurt && ArenaHooks::IsAIPlayer(unit);
    // The layer is set on every call, not only for friendly fire, so a reused blast does not keep
    // the neutral layer. A negative id, where that layer does not exist, also falls back to the
    // box's own.
    box->Owner().SetLayer(friendlyFire && m_NeutralLayer >= 0 ? m_NeutralLayer : m_Layer);
}

void PlayerExplosion::SetArea(const RunData* runData, float area) {
    const float size = runData ? runData->GetAllStat(EffectKey::explosion_size) : 0.0f;
    // An area of 2 with an explosion_size of 50 gives 3; at -100 the sum is 0 and the floor lifts
    // it to 0.1, so the scale stays positive.
    const float s = std::max(0.1f, area + area * size * 0.01f);
    CachedTransform->SetLocalScale({s, s, 1});
    // The circle was built at the template's size; it follows the blast's.
    if (zv::CircleCollider2D* c = m_Circle.Get()) c->SetRadius(m_BaseRadius * s);
}

void PlayerExplosion::SetSmokeAmount(int value) {
    if (zv::ParticleSystemComponent* smoke = m_ExplosionSmoke.Get())
        smoke->System().SetFirstBurstCount(value);
}

void PlayerExplosion::ShowParticle() {
    if (zv::ParticleSystemComponent* smoke = m_ExplosionSmoke.Get()) smoke->System().Play();
    if (zv::SpriteRenderer* flash = m_Flash.Get()) flash->SetEnabled(false);
    if (HitBox* box = m_HitBox.Get()) box->DisableCollider();
}

void PlayerExplosion::GoOff() {
    if (!ExplosionSounds.empty())
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(ExtensionsStatic::GetRandomElementList(ExplosionSounds),
                        CachedTransform->Position().XY(), SoundDBMod, 0.2f, false);
    if (zv::SpriteRenderer* flash = m_Flash.Get()) flash->SetEnabled(true);
    if (HitBox* box = m_HitBox.Get()) {
        box->Active = true;
        box->EnableCollider();
    }
    zv::Timers& timers = zv::Timers::Instance();
    // Timers left from an earlier blast are dropped first, or they would end this one too soon.
    timers.Cancel(m_Timer);
    timers.Cancel(m_ShowTimer);
    m_Timer = timers.After(
        LIFE_TIME, [this] { TimerOut(); }, this);
    // At the default 0.1 the box is on for a tenth of a second of the blast's three. A negative
    // delay arms no second timer, so the box stays on until TimerOut.
    if (ShowParticleDelay >= 0)
        m_ShowTimer = timers.After(
            ShowParticleDelay, [this] { ShowParticle(); }, this);
}

void PlayerExplosion::TimerOut() {
    // A delay longer than LIFE_TIME would otherwise fire on a blast already parked.
    zv::Timers::Instance().Cancel(m_ShowTimer);
    Owner().SetActive(false);
    if (HitBox* box = m_HitBox.Get()) {
        box->DisableCollider();
        box->IgnoredObjects.clear();
    }
    // Handed to the pool last, once the object is off and its ignored units are cleared, so the
    // next user gets none of this blast's state.
    if (ProjectilesPool* pool = ProjectilesPool::Instance()) pool->EnqueueExplosion(this);
}
