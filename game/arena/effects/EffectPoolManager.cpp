/*
 * Plays short particle effects from per-template pools and hit flashes from a fixed set used in
 * rotation. Damage, heal and boost events end in Play, which takes a parked effect or makes a new
 * one; when the effect stops, its callback brings it back through OnGraphicalEffectDestroyed to
 * the queue of its template. One counter across the templates limits how many effects run at once.
 * For a change of scene the cleanup state is switched on, ClearCache drops the pools, and
 * switching the state off again asks for a new cache scene.
 */
#include "game/arena/effects/EffectPoolManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystemComponent.h"
#include "game/arena/ArenaHooks.h"
#include "game/arena/MonsterController.h"
#include "game/arena/Unit.h"
#include "game/arena/effects/HitFlash.h"
#include "game/arena/effects/ParticleEvent.h"
#include "game/frame/EventHelper.h"

namespace {

using Json = nlohmann::ordered_json;

// Sparks appear this far from the unit along the hit's knockback direction.
constexpr float HIT_OFFSET = 30;

float Degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

} // namespace

void EffectPoolManager::Queue::PushBack(ParticleEvent* effect) {
    // Also true for a fresh queue, where both are 0, so the modulo further down never divides by
    // zero. The storage grows from 0 to 8, then 16 and so on.
    if (m_Count == m_Ring.size()) {
        // Grows only when more effects are parked than ever before, that is when a new
        // object was made: the ring is unrolled into the larger storage.
        std::vector<zv::Ref<ParticleEvent>> larger(std::max<std::size_t>(8, m_Ring.size() * 2));
        // Copied oldest first: with 8 slots and the head at 3, slots 3 to 7 and then 0 to 2 land
        // in 0 to 7, which is why the head returns to 0.
        for (std::size_t i = 0; i < m_Count; ++i)
            larger[i] = m_Ring[(m_Head + i) % m_Ring.size()];
        m_Ring.swap(larger);
        m_Head = 0;
    }
    // With 8 slots, the head at 6 and 3 entries, the new one goes to slot 1.
    m_Ring[(m_Head + m_Count) % m_Ring.size()] = effect;
    ++m_Count;
}

ParticleEvent* EffectPoolManager::Queue::PopFront() {
    // Effects destroyed while parked read as null; they are dropped here and the search goes on,
    // so the caller gets a live effect or null when the queue runs dry.
    while (m_Count > 0) {
        zv::Ref<ParticleEvent>& slot = m_Ring[m_Head];
        ParticleEvent* effect = slot.Get();
        slot.Reset();
        m_Head = (m_Head + 1) % m_Ring.size();
        --m_Count;
        if (effect) return effect;
    }
    return nullptr;
}

EffectPoolManager* EffectPoolManager::Instance() {
    if (EffectPoolManager* m = SingletonComponent<EffectPoolManager>::Instance()) return m;
    return zv::FindObjectOfType<EffectPoolManager>();
}

EffectPoolManager* EffectPoolManager::Create(std::string_view settingsPath) {
    zv::GameObject* obj = zv::GameObject::Create("EffectPoolManager");
    auto* manager = obj->AddComponent<EffectPoolManager>();
    // With a manager already present the new component is not set up, and callers get the existing
    // one.
    if (manager->IsDuplicate()) return Instance();
    if (std::optional<Json> doc = zv::Content::LoadJson(settingsPath); doc && doc->is_object())
        manager->LoadTemplates(*doc, settingsPath);
    else
        zv::Log::Error(fmt::format("{}资源Load失败!!!，请检查路径：{}", "EffectPoolManager", settingsPath));
    return manager;
}

void EffectPoolManager::LoadTemplates(const nlohmann::ordered_json& settings, std::string_view where) {
    const auto effect = [&](const char* key) -> zv::PrefabId {
        auto it = settings.find(key);
        // A missing key gives an empty id, which Play ignores, so that effect is simply not shown.
        if (it == settings.end()) return {};
        if (!it->is_string()) {
            zv::Log::WarningF("{}: \"{}\" is no template path", where, key);
            return {};
        }
        return ParticleEvent::RegisterFromContent(it->get<std::string>());
    };
    HitPartycle = effect("HitPartycle");
    DirectionalHitParticle = effect("DirectionalHitParticle");
    SpeedRemoveParticles = effect("SpeedRemoveParticles");
    HealParticles = effect("HealParticles");
    GoldPickUpParticles = effect("GoldPickUpParticles");
    StatsBoostParticles = effect("StatsBoostParticles");
    if (auto it = settings.find("HitEffect"); it != settings.end() && it->is_string())
        HitEffect = HitFlash::RegisterFromContent(it->get<std::string>());
}

void EffectPoolManager::OnSingletonAwake() {
    // Play lets the running count reach one above the maximum, hence the extra place.
    m_Made.reserve(MAX_GRAPHICAL_EFFECTS + 1);
    // Units subscribe the hook when they are made; the call finds whichever manager is
    // current, so a unit outliving this one plays nothing rather than reaching a dead object.
    ArenaHooks::Instance().HitParticles = [](Unit* unit, int value, zv::Vec3 direction, float amount,
                                             bool crit, bool miss, bool dodge, bool prot, float scale,
                                             HitType type) {
        if (EffectPoolManager* m = SingletonComponent<EffectPoolManager>::Instance())
            m->OnUnitTookDamage(unit, value, direction, amount, crit, miss, dodge, prot, scale, type);
    };
}

void EffectPoolManager::Start() {
    // These handlers capture this, so the handles are kept and OnSingletonDestroy must remove them
    // before the manager is gone.
    m_StatsBoosted = EventHelper::onStatsBoosted.Add([this](MonsterController* u) { OnEnemyStatsBoost(u); });
    m_Healed = EventHelper::onHealed.Add([this](MonsterController* u) { OnEnemyHealed(u); });
    m_SpeedRemoved = EventHelper::onSpeedRemoved.Add([this](Unit* u) { OnEnemySpeedRemoved(u); });
    StartRoutine(MakeHitEffects());
}

void EffectPoolManager::OnSingletonDestroy() {
    EventHelper::onStatsBoosted.Remove(m_StatsBoosted);
    EventHelper::onHealed.Remove(m_Healed);
    EventHelper::onSpeedRemoved.Remove(m_SpeedRemoved);
    ArenaHooks::Instance().HitParticles = nullptr;
}

zv::Routine EffectPoolManager::MakeHitEffects() {
    // One flash at the end of each frame, so that making them never costs one long frame.
    for (std::size_t slot = 0; slot < HIT_EFFECT_COUNT; ++slot) {
        co_await zv::EndOfFrame{};
        // Looked at after the wait, so a template set in the meantime is still used. A slot that
        // could not be filled stays empty, and PlayHitParticles skips it.
        if (!HitEffect) continue;
        zv::GameObject* obj = zv::Prefabs::Instantiate(HitEffect, &GetTransform());
        if (!obj) continue;
        m_HitEffects[slot] = obj->GetComponent<HitFlash>();
    }
}

HitFlash* EffectPoolManager::HitEffectAt(std::size_t slot) const {
    return slot < m_HitEffects.size() ? m_HitEffects[slot].Get() : nullptr;
}

std::size_t EffectPoolManager::ParkedCount(zv::PrefabId particleEvent) const {
    // Uses find, since indexing would add an empty queue for each template asked about.
    auto it = m_ParticlePool.find(particleEvent);
    return it == m_ParticlePool.end() ? 0 : it->second.Size();
}

void EffectPoolManager::OnUnitTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction,
                                         float _knockback_amount, bool _is_crit, bool is_miss, bool is_dodge,
                                         bool is_protected, float effect_scale, HitType _hit_type) {
    (void)_knockback_amount, (void)_is_crit, (void)is_dodge, (void)is_protected, (void)_hit_type;
    if (value <= 0 || !unit) return;
    // The knockback direction points toward the side the hit came from.
    const zv::Vec2 direction = knockback_direction.XY();
    // A unit at (100, 50) with direction (1, 0) gets its sparks at (130, 50). A miss halves the
    // scale, which also halves the chance of a flash for scales up to 1.
    PlayHitParticles(unit->Position() + direction * HIT_OFFSET, direction,
                     is_miss ? effect_scale * 0.5f : effect_scale);
}

void EffectPoolManager::OnEnemyStatsBoost(MonsterController* unit) {
    if (unit) PlayBoostParticles(unit->Position(), StatsBoostParticles);
}

void EffectPoolManager::OnEnemyHealed(MonsterController* unit) {
    if (unit) PlayBoostParticles(unit->Position(), HealParticles);
}

void EffectPoolManager::OnEnemySpeedRemoved(Unit* unit) {
    if (unit) PlayBoostParticles(unit->Position(), SpeedRemoveParticles);
}

void EffectPoolManager::OnGoldPickedUp(zv::Vec2 pickupPosition) {
    // Play does not look at the cleanup flag itself, so a pickup during cleanup is stopped here
    // before it can make an effect.
    if (!m_CleaningUp) PlayGoldPickupEffect(pickupPosition);
}

void EffectPoolManager::PlayBoostParticles(zv::Vec2 pos, zv::PrefabId particleEvent) {
    // The zero direction leaves the effect unturned.
    Play(particleEvent, pos, {}, 1, true);
}

void EffectPoolManager::PlayGoldPickupEffect(zv::Vec2 effect_pos) {
    Play(GoldPickUpParticles, effect_pos, {}, 1, true);
}

float EffectPoolManager::FlashAngle() {
    // Two draws from {-1, 0}: 135, 180, 90 or 0 degrees (for the zero vector).
    zv::Random& random = zv::Random::Global();
    const float a = static_cast<float>(random.Range(-1, 1));
    const float b = static_cast<float>(random.Range(-1, 1));
    const float length = std::sqrt(a * a + b * b);
    // (-1, -1) gives the arc cosine of -0.707, which is 135 degrees. The clamp matters because
    // rounding could push the quotient just outside -1 to 1, where acos returns NaN.
    return length > 0 ? Degrees(std::acos(std::clamp(a / length, -1.0f, 1.0f))) : 0.0f;
}

void EffectPoolManager::PlayHitParticles(zv::Vec2 pos, zv::Vec2 direction, float effect_scale) {
    // The flash below is decided separately: it does not count toward the limit and may appear
    // even when Play refuses the sparks.
    Play(HitPartycle, pos, direction, effect_scale, true);
    // A draw of exactly 1 would otherwise deny a full-scale hit its flash.
    if (effect_scale < 1 && !(effect_scale > zv::Random::Global().Range(0.0f, 1.0f))) return;
    if (m_HitEffectsIndex >= m_HitEffects.size()) m_HitEffectsIndex = 0;
    HitFlash* flash = m_HitEffects[m_HitEffectsIndex].Get();
    // Advanced before the null check, so an empty slot costs one flash and the next hit tries the
    // following slot. A full round reuses the oldest flash, whether or not it has finished.
    ++m_HitEffectsIndex;
    if (!flash) return;
    flash->Hit();
    zv::Transform& t = flash->GetTransform();
    t.SetLocalPosition({pos, 0});
    t.SetLocalRotationZ(FlashAngle());
}

void EffectPoolManager::PlayDirectionalHitParticles(zv::Vec2 effect_pos, zv::Vec2 direction,
                                                    float effect_scale) {
    Play(HitPartycle, effect_pos, direction, effect_scale, true);
}

void EffectPoolManager::Play(zv::PrefabId particleEvent, zv::Vec2 effect_pos, zv::Vec2 direction,
                             float effec_scale, bool is_graphical_only) {
    if (effec_scale <= 0) return;
    // Parked effects are not part of this count; it covers those started and not yet reported as
    // stopped.
    if (is_graphical_only && m_CurrentGraphicalEffects > MAX_GRAPHICAL_EFFECTS) return;
    if (!particleEvent) return;

    // Creates the template's queue on first use.
    Queue& queue = m_ParticlePool[particleEvent];
    ParticleEvent* effect = queue.PopFront();
    if (!effect) {
        zv::GameObject* obj = zv::Prefabs::Instantiate(particleEvent);
        if (!obj) return;
        effect = obj->GetComponent<ParticleEvent>();
        if (!effect) {
            zv::Log::WarningF("{}: an effect template needs a ParticleEvent",
                              zv::Prefabs::PathOf(particleEvent));
            // The object could never report that it stopped, so it is destroyed instead of being
            // left outside the pool.
            zv::GameObject::Destroy(obj);
            return;
        }
        if (zv::Scene* scene = m_EffectScene.Get()) zv::SceneManager::MoveGameObjectToScene(obj, scene);
        // The callback finds the current manager when it runs, so an effect that outlives this one
        // does not call into a dead object.
        effect->Init(particleEvent, [](ParticleEvent* stopped) {
            if (EffectPoolManager* m = SingletonComponent<EffectPoolManager>::Instance())
                m->OnGraphicalEffectDestroyed(stopped);
        });
        // Remembered for ClearCache, because an effect that is playing sits in no queue.
        m_Made.emplace_back(effect);
    }
    // Counted only once an effect is in hand; counting earlier would let failed creations use up
    // the limit for good.
    if (is_graphical_only) ++m_CurrentGraphicalEffects;

    zv::Transform& t = effect->GetTransform();
    t.SetLocalPosition({effect_pos, 0});
    // The emitter sprays along its up axis: turned so that up follows the direction.
    const bool aimed = direction.x != 0 || direction.y != 0;
    // Direction (0, 1) is 90 degrees and gives 0, while (1, 0) gives -90. Unaimed effects are set
    // to 0 explicitly, as a reused one still has its last rotation.
    t.SetLocalRotationZ(aimed ? Degrees(std::atan2(direction.y, direction.x)) - 90.0f : 0.0f);
    if (zv::ParticleSystemComponent* system = effect->ParticleSystem.Get()) system->System().Play();
}

void EffectPoolManager::OnGraphicalEffectDestroyed(ParticleEvent* particle) {
    if (m_CleaningUp || !particle) return;
    // ClearCache sets the count to 0 while effects may still be playing; their later stops must
    // not take it below zero.
    m_CurrentGraphicalEffects = std::max(0, m_CurrentGraphicalEffects - 1);
    // Parked at the back while Play takes from the front, so the effect idle the longest is reused
    // first.
    m_ParticlePool[particle->Template].PushBack(particle);
}

void EffectPoolManager::SetCleanUpState(bool state) {
    // While this is set, stopped effects are neither counted down nor parked, so nothing gets back
    // into pools that are being emptied.
    m_CleaningUp = state;
    if (state) return;
    const ArenaHooks& hooks = ArenaHooks::Instance();
    // Without the hook there is no cache scene, and new effects stay in the scene they were
    // created in.
    m_EffectScene = hooks.CreateCacheScene ? hooks.CreateCacheScene(EFFECT_SCENE) : nullptr;
}

void EffectPoolManager::ClearCache() {
    m_CurrentGraphicalEffects = 0;
    // Drops only the references; the objects themselves go with the cache scene or through the
    // loop below. Call this while m_EffectScene is still the scene the effects were made for,
    // since that decides which of the two applies.
    m_ParticlePool.clear();
    // The cache scene takes its effects with it when it is unloaded; effects made outside
    // one would otherwise stay behind, unplayed, for the rest of the game scene.
    if (!m_EffectScene)
        for (zv::Ref<ParticleEvent>& made : m_Made)
            if (ParticleEvent* effect = made.Get()) zv::GameObject::Destroy(&effect->Owner());
    m_Made.clear();
}
