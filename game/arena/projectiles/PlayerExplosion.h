#pragma once
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Timers.h"

namespace zv {
class AudioClip;
class CircleCollider2D;
class ParticleSystemComponent;
class SpriteRenderer;
class Transform;
} // namespace zv

class BurningData;
class HitBox;
class RunData;
class Unit;

// The pooled area blast of exploding effects and land mines: a hit box that switches on when
// the blast goes off, a smoke burst, a sound, a size that follows the run's "explosion_size",
// and a return to the projectile pool 3 seconds of game time later.
class PlayerExplosion : public zv::Component {
public:
    static constexpr float LIFE_TIME = 3.0f;

    std::vector<std::shared_ptr<zv::AudioClip>> ExplosionSounds;
    // Volume change of the blast's sound; the effect that causes a blast sets it.
    float SoundDBMod = -0.1f;
    // Seconds after going off at which the template's own timeline shows the smoke and
    // switches the hit box off; below 0 the box stays on until the blast returns.
    float ShowParticleDelay = 0.1f;
    int m_Layer = 0;
    // Who caused the blast.
    zv::Ref<Unit> From;
    zv::Ref<HitBox> m_HitBox;
    zv::Ref<zv::ParticleSystemComponent> m_ExplosionSmoke;
    zv::Ref<zv::SpriteRenderer> m_Flash;
    zv::Transform* CachedTransform = nullptr;

    // Blast damage and the units it spares (copied; none spares nobody). The hit box carries
    // the cause as its source, so kills credit it and a blast never hurts its own cause.
    void SetDamage(Unit* unit, int p_value, float p_accuracy, float p_crit_chance, float p_crit_damage,
                   const ::BurningData* p_burning_data, bool is_healing,
                   std::span<Unit* const> ignoredObjects);
    // Scale max(0.1, area + area x "explosion_size" / 100) in the plane of play; no run reads 0.
    void SetArea(const RunData* runData, float area);
    // The smoke's first burst.
    void SetSmokeAmount(int value);
    // The smoke plays and the hit box goes off.
    void ShowParticle();
    // Once placed and set up: the sound at its place, the hit box on, the return armed.
    void GoOff();
    // The end of the blast: off and parked.
    void TimerOut();

    float BaseRadius() const { return m_BaseRadius; }

protected:
    // The creation step.
    void Awake() override;
    void OnDestroy() override;

private:
    zv::Ref<zv::CircleCollider2D> m_Circle;
    float m_BaseRadius = 0;
    int m_NeutralLayer = -1;
    zv::TimerHandle m_Timer;
    zv::TimerHandle m_ShowTimer;
};
