#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/arena/HitType.h"
#include "game/frame/SingletonComponent.h"

namespace zv {
class Scene;
}

class HitFlash;
class MonsterController;
class ParticleEvent;
class Unit;

// The one player of combat particle effects in the game scene: hit sparks (with a flash now
// and then), boost, heal and slow puffs and coin glints, each played from a pool per effect
// template. A wave makes only as many effect objects as play at once, and no new effect
// starts while more than MAX_GRAPHICAL_EFFECTS play. The pooled objects live in the wave's
// cache scene; the 25 flashes belong to the manager and last for the game scene.
class EffectPoolManager : public SingletonComponent<EffectPoolManager> {
public:
    static constexpr int MAX_GRAPHICAL_EFFECTS = 100;
    static constexpr std::size_t HIT_EFFECT_COUNT = 25;
    static constexpr const char* EFFECT_SCENE = "EffectScene";
    // Where the game scene's manager reads its templates.
    static constexpr const char* SETTINGS_PATH = "Prefabs/Fx/EffectPoolManager";

    // The effect templates (each with a ParticleEvent); none plays nothing.
    zv::PrefabId HitPartycle;
    // A second hit template that no rule plays.
    zv::PrefabId DirectionalHitParticle;
    zv::PrefabId SpeedRemoveParticles;
    zv::PrefabId HealParticles;
    zv::PrefabId GoldPickUpParticles;
    zv::PrefabId StatsBoostParticles;
    // The hit flash (a HitFlash template).
    zv::PrefabId HitEffect;

    // The registered manager, else the first one a scene search finds; none outside the game scene.
    static EffectPoolManager* Instance();
    // A manager on a new object, its templates read from the settings at the content path:
    //   {"HitPartycle": "Prefabs/Fx/HitParticles", ..., "HitEffect": "Prefabs/Fx/HitEffect"}
    static EffectPoolManager* Create(std::string_view settingsPath = SETTINGS_PATH);
    // Registers the effect templates the settings name (from their content paths) and keeps them.
    void LoadTemplates(const nlohmann::ordered_json& settings, std::string_view where);

    // Every unit's damage notification (through the arena's hit-particle hook).
    void OnUnitTookDamage(Unit* unit, int value, zv::Vec3 knockback_direction, float _knockback_amount,
                          bool _is_crit, bool is_miss, bool is_dodge, bool is_protected, float effect_scale,
                          HitType _hit_type);
    void OnEnemyStatsBoost(MonsterController* unit);
    void OnEnemyHealed(MonsterController* unit);
    void OnEnemySpeedRemoved(Unit* unit);
    // A coin was picked up where it lay; no glint while the wave cleans up.
    void OnGoldPickedUp(zv::Vec2 pickupPosition);

    void PlayBoostParticles(zv::Vec2 pos, zv::PrefabId particleEvent);
    void PlayGoldPickupEffect(zv::Vec2 effect_pos);
    // Sparks, and a flash with a chance of effect_scale (every time from 1 up).
    void PlayHitParticles(zv::Vec2 pos, zv::Vec2 direction, float effect_scale);
    void PlayDirectionalHitParticles(zv::Vec2 effect_pos, zv::Vec2 direction, float effect_scale);
    // One pooled effect at effect_pos, its emitter turned toward direction. Nothing for a scale
    // of 0 or less, nor (graphical effects) while more than MAX_GRAPHICAL_EFFECTS play.
    void Play(zv::PrefabId particleEvent, zv::Vec2 effect_pos, zv::Vec2 direction, float effec_scale,
              bool is_graphical_only);
    // A pooled effect has stopped: back to its queue, unless the wave is cleaning up.
    void OnGraphicalEffectDestroyed(ParticleEvent* particle);

    // True at the wave's end, false at wave entry (which makes the wave's cache scene).
    void SetCleanUpState(bool state);
    // Between waves: forgets the parked effects and the count (they go with their scene).
    void ClearCache();

    int CurrentGraphicalEffects() const { return m_CurrentGraphicalEffects; }
    int HitEffectsIndex() const { return static_cast<int>(m_HitEffectsIndex); }
    bool CleaningUp() const { return m_CleaningUp; }
    // The flash of a slot; none before it is made.
    HitFlash* HitEffectAt(std::size_t slot) const;
    // Effects parked in the template's queue.
    std::size_t ParkedCount(zv::PrefabId particleEvent) const;
    zv::Scene* EffectScene() const { return m_EffectScene.Get(); }

protected:
    void OnSingletonAwake() override;
    void Start() override;
    void OnSingletonDestroy() override;

private:
    // A FIFO of parked effects that reuses its storage: steady play allocates nothing.
    class Queue {
    public:
        bool Empty() const { return m_Count == 0; }
        std::size_t Size() const { return m_Count; }
        void PushBack(ParticleEvent* effect);
        // The front effect still alive, or none; dead ones are dropped on the way.
        ParticleEvent* PopFront();

    private:
        std::vector<zv::Ref<ParticleEvent>> m_Ring;
        std::size_t m_Head = 0;
        std::size_t m_Count = 0;
    };

    zv::Routine MakeHitEffects();
    static float FlashAngle();

    std::unordered_map<zv::PrefabId, Queue> m_ParticlePool;
    std::array<zv::Ref<HitFlash>, HIT_EFFECT_COUNT> m_HitEffects;
    zv::Ref<zv::Scene> m_EffectScene;
    int m_CurrentGraphicalEffects = 0;
    std::size_t m_HitEffectsIndex = 0;
    bool m_CleaningUp = false;
    // Every effect object made since the last ClearCache, so that without a cache scene to
    // unload they can still be dropped between waves.
    std::vector<zv::Ref<ParticleEvent>> m_Made;
    zv::Subscription m_StatsBoosted, m_Healed, m_SpeedRemoved;
};
